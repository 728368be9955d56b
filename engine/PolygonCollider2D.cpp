/*
 * Tests points against an outline transformed afresh for each query, and keeps the component
 * registered with the physics world between OnEnable and OnDisable.
 */
#include "engine/PolygonCollider2D.h"

#include "engine/Engine.h"
#include "engine/Physics.h"

namespace engine {

std::vector<Vec2> PolygonCollider2D::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    const Mat4 m = transform()->localToWorldMatrix();
    for (const Vec2& p : points) {
        const Vec4 w = m * Vec4(p + offset, 0, 1);
        out.emplace_back(w.x, w.y);
    }
    return out;
}

bool PolygonCollider2D::OverlapPoint(Vec2 q) const {
    if (points.size() < 3) return false;
    const std::vector<Vec2> w = WorldPoints();
    bool inside = false;
    for (size_t i = 0, j = w.size() - 1; i < w.size(); j = i++) {
        const Vec2& a = w[i];
        const Vec2& b = w[j];
        // Counting only one end as above makes a shared vertex count once and skips horizontal
        // edges, so the division never sees zero.
        if ((a.y > q.y) != (b.y > q.y)) {
            const float x = a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (q.x < x) inside = !inside;
        }
    }
    return inside;
}

void PolygonCollider2D::OnEnable() {
    _world = &Engine::Current().physics();
    _world->Register(this);
}

void PolygonCollider2D::OnDisable() {
    // Uses the world stored at enabling, so removal reaches the list that holds this polygon.
    if (_world) _world->Unregister(this);
    _world = nullptr;
}

}  // namespace engine
