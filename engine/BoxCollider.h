#pragma once
// A box collider: `center` and `size` in the object's space, turned by the object's world
// rotation and stretched by its lossy (world) scale.
#include <cstdint>

#include "engine/Collider.h"

namespace engine {

/// A box in world space: centre, three unit axes, half the size along each.
struct OrientedBox {
    Vec3 center{0, 0, 0};
    Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    /// The box as it stands in the world now.
    OrientedBox WorldBox() const;
    WorldBounds Bounds() const override;
    /// Casts a ray against the box; a ray that starts inside it misses.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    /// The point of the box nearest to a world point.
    Vec3 ClosestPoint(const Vec3& point) const override;

private:
    // WorldBox() and Bounds() for the world values of recomputation `world` and these center
    // and size: the trigger step asks every step and for every pair, and most boxes have not
    // moved since the last time.
    struct Cache {
        bool known = false;
        uint64_t world = 0;
        Vec3 center{0}, size{0};
        OrientedBox box{};
        WorldBounds bounds{};
    };
    mutable Cache _cache;
    const Cache& Current() const;
};

}  // namespace engine
