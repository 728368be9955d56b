/*
 * Stores blend shape weights by index and, on request, adds the weighted offsets to a copy of the
 * mesh's vertices. The weights live apart from the mesh, so they can be set before a mesh has the
 * shapes and take effect once one does.
 */
#include "engine/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index > 255) {
        Log::Warn(Format("renderer \"%s\": blend shape index %d out of range 0..255; ignored",
                         name().c_str(), index));
        return;
    }
    if (!std::isfinite(weight)) {
        Log::Warn(Format("renderer \"%s\": blend shape %d weight is not finite; set to 0",
                         name().c_str(), index));
        weight = 0;
    }
    if (mesh && index >= mesh->blendShapeCount() && !_warnedMissing) {
        _warnedMissing = true;
        Log::Warn(
            Format("renderer \"%s\": mesh \"%s\" has %d blend shapes, weight %d kept for later",
                   name().c_str(), mesh->name.c_str(), mesh->blendShapeCount(), index));
    }
    // Gaps below a new index are filled with zeros: setting index 5 first gives six entries, the
    // first five at 0.
    if (static_cast<size_t>(index) >= _weights.size())
        _weights.resize(static_cast<size_t>(index) + 1, 0.f);
    _weights[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _weights.size()
               ? _weights[static_cast<size_t>(index)]
               : 0.f;
}

std::vector<Vec3> SkinnedMeshRenderer::BlendedVertices() const {
    if (!mesh) return {};
    std::vector<Vec3> out = mesh->vertices;
    // There may be more weights than shapes or fewer, so only indices present in both are applied.
    size_t shapes = std::min(_weights.size(), mesh->blendShapes.size());
    for (size_t s = 0; s < shapes; ++s) {
        // A weight of 50 adds half of each offset; a negative weight subtracts.
        float w = _weights[s] / 100.f;
        if (w == 0) continue;
        const auto& d = mesh->blendShapes[s].deltaVertices;
        for (size_t v = 0; v < out.size() && v < d.size(); ++v) out[v] += d[v] * w;
    }
    return out;
}

}  // namespace engine
