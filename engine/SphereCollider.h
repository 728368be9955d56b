#pragma once
// A sphere collider: `center` in the object's space, `radius` scaled by the largest axis of the
// object's lossy (world) scale, so a stretched sphere stays round and encloses the stretch.
#include "engine/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    /// Centre in world space.
    Vec3 worldCenter() const;
    /// Radius in world units.
    float worldRadius() const;
    WorldBounds Bounds() const override;
    /// Casts a ray against the sphere; a ray that starts inside it misses.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const override;
    /// The point of the sphere nearest to a world point.
    Vec3 ClosestPoint(const Vec3& point) const override;
};

}  // namespace engine
