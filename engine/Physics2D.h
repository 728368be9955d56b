#pragma once
// 2D queries in the world XY plane against enabled PolygonCollider2D components on active
// objects, filtered by layer mask (bit 1 << GameObject::layer).
#include <vector>

#include "engine/Math.h"

namespace engine {

class PolygonCollider2D;

class Physics2D {
public:
    /// The first polygon (in the order they were enabled) containing the point, or null.
    static PolygonCollider2D* OverlapPoint(Vec2 point, int layerMask = ~0);
    /// Every polygon containing the point, in the order they were enabled.
    static std::vector<PolygonCollider2D*> OverlapPointAll(Vec2 point, int layerMask = ~0);
};

}  // namespace engine
