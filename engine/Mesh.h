#pragma once
// Geometry the renderer draws: per-vertex arrays (positions, normals, uvs, colours), triangle
// indices split into sub-meshes (one per material of the renderer) and blend shapes (named
// vertex offsets that a SkinnedMeshRenderer mixes in by weight). Meshes are made in code and
// shared through shared_ptr.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Math.h"

namespace engine {

/// A named set of per-vertex offsets, applied in full at weight 100.
struct BlendShape {
    std::string name;
    std::vector<Vec3> deltaVertices;
    std::vector<Vec3> deltaNormals;  // may be empty
};

/// A range of the index array drawn with one material.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;
    /// Empty: one sub-mesh spanning all indices.
    std::vector<SubMesh> subMeshes;
    std::vector<BlendShape> blendShapes;

    /// Box around the vertices as of the last RecalculateBounds (or Validate).
    const Bounds& bounds() const { return _bounds; }
    /// Recomputes bounds from the vertices.
    void RecalculateBounds();
    /// Number of sub-meshes (at least 1 when there are indices).
    int subMeshCount() const;
    /// The index range of a sub-mesh (all indices for 0 when none are listed).
    SubMesh GetSubMesh(int i) const;
    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    /// Index of a blend shape by name, or -1.
    int GetBlendShapeIndex(const std::string& shapeName) const;
    /// Drops indices past the vertex count and mismatched optional arrays, logging what it
    /// fixed, and recalculates bounds; returns true when nothing needed fixing.
    bool Validate();

private:
    Bounds _bounds;
};

}  // namespace engine
