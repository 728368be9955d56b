/*
 * Computes a mesh's box, answers sub-mesh and blend-shape lookups, and repairs inconsistent
 * arrays. Validate measures the other arrays against the vertex count, leaves the vertices alone
 * and ends by refreshing the box. Code that edits vertices directly must call RecalculateBounds,
 * or bounds() keeps the old box.
 */
#include "engine/Mesh.h"

#include "engine/Log.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box unless the mesh
    // reaches it.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::MinMax(lo, hi);
}

int Mesh::subMeshCount() const {
    if (!subMeshes.empty()) return static_cast<int>(subMeshes.size());
    return indices.empty() ? 0 : 1;
}

SubMesh Mesh::GetSubMesh(int i) const {
    if (!subMeshes.empty())
        return i >= 0 && i < static_cast<int>(subMeshes.size()) ? subMeshes[static_cast<size_t>(i)]
                                                                : SubMesh{};
    return i == 0 ? SubMesh{0, static_cast<uint32_t>(indices.size())} : SubMesh{};
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

bool Mesh::Validate() {
    bool clean = true;
    const size_t n = vertices.size();
    // An array that is not empty needs one entry per vertex; one of the wrong length is cleared
    // whole.
    auto fixArray = [&](auto& arr, const char* what) {
        if (!arr.empty() && arr.size() != n) {
            Log::Warn(Format("mesh \"%s\": %zu %s for %zu vertices; dropped", name.c_str(),
                             arr.size(), what, n));
            arr.clear();
            clean = false;
        }
    };
    fixArray(normals, "normals");
    fixArray(uvs, "uvs");
    fixArray(colors, "colours");
    for (auto& shape : blendShapes) {
        if (shape.deltaVertices.size() != n) {
            Log::Warn(
                Format("mesh \"%s\": blend shape \"%s\" has %zu offsets for %zu vertices; padded "
                       "with zero",
                       name.c_str(), shape.name.c_str(), shape.deltaVertices.size(), n));
            // Resizing pads short arrays and also cuts long ones to n.
            shape.deltaVertices.resize(n, Vec3(0));
            clean = false;
        }
        fixArray(shape.deltaNormals, "blend-shape normals");
    }
    size_t before = indices.size();
    if (indices.size() % 3 != 0) indices.resize(indices.size() - indices.size() % 3);
    // After an erase t stays put, because the next triangle has moved into its place. With 3
    // vertices, indices 0 1 2 0 1 5 2 first lose the odd 2, then the triangle 0 1 5, leaving
    // three.
    for (size_t t = 0; t + 2 < indices.size();) {
        if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n)
            indices.erase(indices.begin() + static_cast<std::ptrdiff_t>(t),
                          indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
        else
            t += 3;
    }
    if (indices.size() != before) {
        Log::Warn(Format("mesh \"%s\": %zu indices out of range or incomplete; dropped",
                         name.c_str(), before - indices.size()));
        clean = false;
        if (!subMeshes.empty()) {
            Log::Warn(Format("mesh \"%s\": sub-meshes reset to one after dropping indices",
                             name.c_str()));
            // The ranges counted positions in the old index array; with none listed, GetSubMesh(0)
            // spans all that remain.
            subMeshes.clear();
        }
    }
    RecalculateBounds();
    return clean;
}

}  // namespace engine
