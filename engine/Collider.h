#pragma once
// Base of the 3D colliders (box, sphere). An enabled collider on an active object is known to
// the physics world: ray casts can hit it and triggers can touch it. A disabled, inactive or
// destroyed one is unknown to it, so it is never hit.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class Physics;

/// An axis-aligned box in world space that encloses a collider.
struct WorldBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    bool Overlaps(const WorldBounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

class Collider : public Component {
public:
    enum class Shape { Box, Sphere };
    explicit Collider(Shape shape);
    Shape shape() const { return _shape; }

    /// A trigger reports contacts (OnTriggerEnter) instead of being solid.
    bool isTrigger = false;

    /// Casts a ray against this collider alone; a ray that starts inside it misses.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    /// The point of the collider nearest to a world point (the point itself when inside).
    virtual Vec3 ClosestPoint(const Vec3& point) const = 0;
    /// An axis-aligned box around the collider as it stands now (the trigger step's quick test).
    virtual WorldBounds Bounds() const = 0;
    /// Whether this collider and `other` overlap (touching counts).
    bool Intersects(const Collider& other) const;

    /// A number unique to this collider for the life of the process (contact bookkeeping).
    uint64_t id() const { return _id; }

    void OnEnable() final;
    void OnDisable() final;

private:
    Shape _shape;
    uint64_t _id;
    Physics* _world = nullptr;  // the world it is registered in while enabled
};

}  // namespace engine
