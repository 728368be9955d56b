#pragma once
// The physics world of one engine: which colliders, 2D polygons and rigid bodies are live,
// ray casts against them, trigger contacts and the light rigid-body step.
//
// Space: +X right, +Y up, +Z forward (left-handed), metres and seconds.
// Queries are static and use the running engine's world (Engine::Current().physics()).
// Ray casts see enabled box and sphere colliders on active objects whose layer is in the mask;
// a ray that starts inside a collider does not hit that collider. Triggers are hit too unless
// `queriesHitTriggers` is false.
//
// Each fixed step (Step, called by the runtime after FixedUpdate):
//   1. non-kinematic rigid bodies integrate velocity (gravity, forces, drag) and then pose;
//   2. every trigger collider is tested against every other live collider on another object;
//      a pair that touches now but did not touch at the previous step calls OnTriggerEnter on
//      the enabled components of both objects (each gets the other collider). A pair whose
//      collider was disabled or left is forgotten, so touching again fires again. No rigid
//      body is needed for a contact.
#include <limits>
#include <utility>
#include <vector>

#include "engine/Collider.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class Collider;
class GameObject;
class PolygonCollider2D;
class Rigidbody;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = ~0;

    /// The nearest hit of a ray within `maxDistance` among colliders in `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    /// Whether a ray hits anything within `maxDistance` in `layerMask`.
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers);
    /// Every hit of a ray (one per collider), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);

    /// Acceleration of gravity for bodies with useGravity.
    Vec3 gravity{0, -9.81f, 0};
    /// Whether ray casts hit trigger colliders.
    bool queriesHitTriggers = true;

    /// One fixed step of `dt` seconds: rigid bodies, then trigger contacts (the runtime calls it).
    void Step(float dt);

    /// Live colliders in the order they were enabled.
    const std::vector<Collider*>& colliders() const { return _colliders; }
    /// Live 2D polygon colliders in the order they were enabled.
    const std::vector<PolygonCollider2D*>& polygons() const { return _polygons; }

private:
    friend class Collider;
    friend class PolygonCollider2D;
    friend class Rigidbody;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(PolygonCollider2D* c);
    void Unregister(PolygonCollider2D* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);

    bool CastNearest(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const;
    std::vector<RaycastHit> CastAll(const Ray& ray, float maxDistance, int layerMask) const;
    bool Queryable(const Collider* c, int layerMask) const;
    void UpdateTriggers();
    static void SendTriggerEnter(GameObject* receiver, Collider* other);

    std::vector<Collider*> _colliders;
    // Scratch of the trigger step: bounds per collider, collider indices sorted by left edge,
    // candidate (trigger, other) index pairs.
    std::vector<WorldBounds> _bounds;
    std::vector<uint32_t> _order;
    std::vector<uint32_t> _triggerAt;  // the positions in _order that hold triggers
    std::vector<std::pair<uint32_t, uint32_t>> _pairs;
    std::vector<std::pair<uint64_t, uint64_t>> _touching;
    std::vector<PolygonCollider2D*> _polygons;
    std::vector<Rigidbody*> _bodies;
    // Collider id pairs touching at the last step, sorted.
    std::vector<std::pair<uint64_t, uint64_t>> _contacts;
};

}  // namespace engine
