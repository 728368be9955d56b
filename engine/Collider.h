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

class Collider : public Component {
public:
    Collider();

    /// A trigger reports contacts (OnTriggerEnter) instead of being solid.
    bool isTrigger = false;

    /// Casts a ray against this collider alone; a ray that starts inside it misses.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    /// The point of the collider nearest to a world point (the point itself when inside).
    virtual Vec3 ClosestPoint(const Vec3& point) const = 0;
    /// Whether this collider and `other` overlap (touching counts).
    bool Intersects(const Collider& other) const;

    /// A number unique to this collider for the life of the process (contact bookkeeping).
    uint64_t id() const { return _id; }

    void OnEnable() final;
    void OnDisable() final;

private:
    uint64_t _id;
    Physics* _world = nullptr;  // the world it is registered in while enabled
};

}  // namespace engine
