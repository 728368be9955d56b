#pragma once
// A flat polygon for 2D point queries (Physics2D::OverlapPoint). Its points lie in the object's
// local XY plane (shifted by `offset`) and follow the object's transform; a query looks at the
// polygon projected onto the world XY plane, so depth (z) does not matter.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Physics;

class PolygonCollider2D : public Component {
public:
    /// The outline, in order (either winding); fewer than three points enclose nothing.
    std::vector<Vec2> points;
    /// Added to every point before the transform.
    Vec2 offset{0, 0};
    bool isTrigger = false;

    /// Whether a world point (x, y) lies inside the outline (even-odd rule, so concave outlines
    /// work; a point exactly on an edge may fall either way).
    bool OverlapPoint(Vec2 worldPoint) const;
    /// The outline in world XY.
    std::vector<Vec2> WorldPoints() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    Physics* _world = nullptr;
};

}  // namespace engine
