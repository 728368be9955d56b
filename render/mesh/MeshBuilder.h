#pragma once
// Builds procedural meshes from simple pieces (lathed profiles, boxes, spheres, extrusions),
// each with its own colour and placement. Every triangle is wound so that
// cross(b - a, c - a) points along its vertex normals: outward faces stay front faces under the
// renderer's back-face culling whatever piece they came from.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Mesh.h"

namespace render {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    /// Colour of the vertices added from now on.
    void SetColor(const engine::Color& c) { _color = c; }
    const engine::Color& color() const { return _color; }
    /// Placement (local to mesh) applied to the pieces added from now on.
    void SetTransform(const engine::Mat4& m);
    /// Back to no placement.
    void ResetTransform() { SetTransform(engine::Mat4(1.f)); }
    /// Lighter copies of the same shape for meshes that cover few pixels: lathes, cylinders
    /// and spheres added from now on take two thirds (1) or half (2) of their segments around,
    /// never fewer than 6; 0 (the default) keeps them all. Profiles, and so bands, stay whole.
    void SetDetail(int detail) { _detail = detail < 0 ? 0 : detail > 2 ? 2 : detail; }
    /// `segments` around at the current detail.
    int Around(int segments) const;

    /// Surface of revolution about +Y of a profile of (radius, height) points, bottom to top.
    /// Each profile step is its own band with a crisp edge; caps close the ends whose radius is
    /// above zero. A closed profile (first point == last point) makes rings and tori.
    void Lathe(const std::vector<engine::Vec2>& profile, int segments, bool capBottom = true,
               bool capTop = true);
    /// Lathe whose bands take the colours given per profile step (size profile.size() - 1).
    void LatheBands(const std::vector<engine::Vec2>& profile,
                    const std::vector<engine::Color>& bandColors, int segments,
                    bool capBottom = true, bool capTop = true);
    /// Upright cylinder standing on `base`.
    void Cylinder(const engine::Vec3& base, float radius, float height, int segments);
    /// Axis-aligned box around `center`.
    void Box(const engine::Vec3& center, const engine::Vec3& size);
    /// Smooth sphere around `center`.
    void Sphere(const engine::Vec3& center, float radius, int rings, int segments);
    /// Flat polygon outline in the XY plane extruded along Z by `depth` (centred on z = 0);
    /// the outline is counter-clockwise seen from -Z and may be concave if `fanCenter` sees
    /// every edge (stars, arrows).
    void ExtrudeXY(const std::vector<engine::Vec2>& outline, float depth,
                   const engine::Vec2& fanCenter);
    /// Flat-shaded triangle; its normal follows cross(b - a, c - a), or points away from
    /// `interior` when one is given.
    void FlatTriangle(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
                      const engine::Vec3* interior = nullptr);
    /// Flat quad a-b-c-d (one normal as for FlatTriangle, two triangles).
    void FlatQuad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
                  const engine::Vec3& d, const engine::Vec3* interior = nullptr);

    /// Adds one vertex (placement applied) and returns its index.
    uint32_t AddVertex(const engine::Vec3& p, const engine::Vec3& n);
    /// Adds a triangle, flipping its winding when it disagrees with its vertex normals.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Number of vertices so far.
    uint32_t vertexCount() const { return static_cast<uint32_t>(_mesh->vertices.size()); }
    /// The mesh being built (for blend shapes that refer to vertex ranges).
    engine::Mesh& mesh() { return *_mesh; }

    /// Finishes the mesh (uvs from the positions, bounds) and hands it over.
    std::shared_ptr<engine::Mesh> Build();

private:
    std::shared_ptr<engine::Mesh> _mesh;
    engine::Color _color = engine::Color::White();
    engine::Mat4 _xf{1.f};
    engine::Mat4 _nxf{1.f};
    int _detail = 0;
};

/// Colour helpers for building: mix, lighten, darken.
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t);
engine::Color Shade(const engine::Color& c, float factor);

}  // namespace render
