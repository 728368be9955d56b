/*
 * Ages out old points even when not emitting, so a stopped trail still shrinks away, then adds at
 * most one point per call.
 */
#include "engine/TrailRenderer.h"

#include "engine/Engine.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    float now = Time::time();
    std::erase_if(_points, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vec3 pos = transform()->position();
    if (_points.empty() || glm::length(pos - _points.back().position) >= minVertexDistance)
        _points.push_back({pos, now});
    // Caps the trail at 4096 points by giving up the oldest.
    if (_points.size() > 4096) _points.erase(_points.begin());
}

}  // namespace engine
