/*
 * Works out a sphere's world-space centre and radius from its transform on each call, and answers
 * bounds, ray and nearest-point queries with them. Nothing is cached, so a moved or scaled object
 * needs no update step.
 */
#include "engine/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

Vec3 SphereCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

float SphereCollider::worldRadius() const {
    // Absolute values keep mirrored objects valid: radius 0.5 with scale (1, -3, 2) gives 1.5.
    const Vec3 s = glm::abs(transform()->lossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

WorldBounds SphereCollider::Bounds() const {
    const Vec3 c = worldCenter();
    const Vec3 r(worldRadius());
    return {c - r, c + r};
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const Vec3 m = ray.origin - c;
    // Solves the ray equation without a squared-direction term, so the direction must have unit
    // length. From (0, 0, -3) along +z to a unit sphere at the origin, b is -3, k is 8, disc is 1
    // and t is 2.
    const float b = glm::dot(m, ray.direction);
    const float k = glm::dot(m, m) - r * r;
    if (k <= 0) return false;  // starts inside the sphere
    if (b > 0) return false;   // outside and pointing away
    const float disc = b * b - k;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0 || !(t <= maxDistance)) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    const Vec3 n = hit.point - c;
    // A hit point that coincides with the centre has no outward direction, so the normal faces
    // back along the ray.
    hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -ray.direction;
    hit.collider = const_cast<SphereCollider*>(this);
    hit.transform = transform();
    return true;
}

Vec3 SphereCollider::ClosestPoint(const Vec3& point) const {
    const Vec3 c = worldCenter();
    const Vec3 d = point - c;
    const float r = worldRadius();
    const float len = glm::length(d);
    if (len <= r) return point;
    // Here len is greater than r, which is never negative, so the division cannot be by zero.
    return c + d * (r / len);
}

}  // namespace engine
