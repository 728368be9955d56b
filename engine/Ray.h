#pragma once
// Rays, ray-cast hits and infinite planes, in world space.
#include <cmath>

#include "engine/Math.h"

namespace engine {

class Collider;
class Transform;

/// A half line from `origin` along `direction` (kept unit length by the constructor).
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Ray() = default;
    /// A ray from `o` along `d`; a zero direction stays zero and hits nothing.
    Ray(const Vec3& o, const Vec3& d)
        : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : d) {}
    /// The point `distance` units along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// What a ray cast found.
struct RaycastHit {
    Vec3 point{0, 0, 0};             // world point where the ray meets the surface
    Vec3 normal{0, 0, 0};            // unit surface normal at that point, facing the ray
    float distance = 0;              // from the ray's origin to `point`
    Collider* collider = nullptr;    // the collider that was hit
    Transform* transform = nullptr;  // that collider's transform
};

/// An infinite plane: every point p with dot(normal, p) + distance == 0.
struct Plane {
    Vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    /// The plane through `point` facing `inNormal` (normalised).
    Plane(const Vec3& inNormal, const Vec3& point)
        : normal(Unit(inNormal)), distance(-glm::dot(normal, point)) {}
    /// The plane facing `inNormal` at signed `d` from the origin along the normal's opposite.
    Plane(const Vec3& inNormal, float d) : normal(Unit(inNormal)), distance(d) {}

    /// Signed distance from the plane to a point (positive on the normal's side).
    float GetDistanceToPoint(const Vec3& p) const { return glm::dot(normal, p) + distance; }
    /// The point of the plane nearest to `p`.
    Vec3 ClosestPointOnPlane(const Vec3& p) const { return p - normal * GetDistanceToPoint(p); }
    /// Whether `p` lies on the side the normal faces.
    bool GetSide(const Vec3& p) const { return GetDistanceToPoint(p) > 0; }

    /// Casts a ray onto the plane. True when it meets the plane in front of its origin; `enter`
    /// is then the distance along the ray. A ray parallel to the plane gives false and 0; a ray
    /// pointing away gives false and the (negative) distance behind its origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float vdot = glm::dot(ray.direction, normal);
        const float ndot = -glm::dot(ray.origin, normal) - distance;
        if (std::abs(vdot) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0;
    }

private:
    static Vec3 Unit(const Vec3& v) {
        return glm::length(v) > 0 ? glm::normalize(v) : Vec3(0, 1, 0);
    }
};

}  // namespace engine
