/*
 * Places the box in the world and answers ray and nearest-point queries against it. The queries
 * start from the oriented box that Current derives from the transform, center and size and keeps
 * until one of them changes. Working along the box's own axes turns each query into three separate
 * one-dimensional tests.
 */
#include "engine/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"

namespace engine {

const BoxCollider::Cache& BoxCollider::Current() const {
    const Transform* t = transform();
    const uint64_t world = t->worldVersion();
    // center and size are public fields that change without notice, so they are compared by value
    // beside the transform's version.
    if (_cache.known && _cache.world == world && _cache.center == center && _cache.size == size)
        return _cache;
    const Quat r = t->rotation();
    OrientedBox b;
    b.center = t->TransformPoint(center);
    b.axis[0] = r * Vec3(1, 0, 0);
    b.axis[1] = r * Vec3(0, 1, 0);
    b.axis[2] = r * Vec3(0, 0, 1);
    // The absolute value keeps half sizes non-negative under a mirroring scale, as the slab test
    // and clamping need: size 2 at scale -3 gives 3.
    b.halfExtents = glm::abs(size * t->lossyScale()) * 0.5f;
    // Reach of the turned box along each world axis. Half sizes of 1 turned 45 degrees about z
    // reach about 1.414 in x and y, and 1 in z.
    const Vec3 e = glm::abs(b.axis[0]) * b.halfExtents.x + glm::abs(b.axis[1]) * b.halfExtents.y +
                   glm::abs(b.axis[2]) * b.halfExtents.z;
    _cache = {true, world, center, size, b, {b.center - e, b.center + e}};
    return _cache;
}

OrientedBox BoxCollider::WorldBox() const {
    return Current().box;
}

WorldBounds BoxCollider::Bounds() const {
    return Current().bounds;
}

// Keeps the latest entry and earliest exit over the three slabs; hit is written only on success.
// Distances are in units of the direction's length.
bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const OrientedBox b = WorldBox();
    const Vec3 p = b.center - ray.origin;
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    Vec3 normal(0, 0, 0);
    // Slab test along each of the box's axes.
    for (int i = 0; i < 3; ++i) {
        const float e = glm::dot(b.axis[i], p);
        const float f = glm::dot(b.axis[i], ray.direction);
        const float h = b.halfExtents[i];
        if (std::abs(f) > 1e-9f) {
            // For a box centred 5 ahead with half size 1, e = 5 and f = 1 give 6 and 4, swapped to
            // enter at 4 and leave at 6.
            float t1 = (e + h) / f;
            float t2 = (e - h) / f;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tMin) {
                tMin = t1;
                // The normal is that of the face entered last, pointing against the ray.
                normal = f > 0 ? -b.axis[i] : b.axis[i];
            }
            if (t2 < tMax) tMax = t2;
            if (tMin > tMax || tMax < 0) return false;
        } else if (-e - h > 0 || -e + h < 0) {
            return false;  // parallel to this slab and outside it
        }
    }
    if (tMin < 0) return false;  // starts inside the box
    // Written negated so that a NaN on either side counts as a miss.
    if (!(tMin <= maxDistance)) return false;
    hit.distance = tMin;
    hit.point = ray.GetPoint(tMin);
    hit.normal = normal;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.transform = transform();
    return true;
}

Vec3 BoxCollider::ClosestPoint(const Vec3& point) const {
    const OrientedBox b = WorldBox();
    const Vec3 d = point - b.center;
    Vec3 q = b.center;
    for (int i = 0; i < 3; ++i) {
        float dist = glm::dot(d, b.axis[i]);
        // Clamping per axis gives the nearest point: 3 along an axis with half size 1 becomes 1. A
        // point inside comes back as itself, up to rounding.
        dist = std::max(-b.halfExtents[i], std::min(b.halfExtents[i], dist));
        q += b.axis[i] * dist;
    }
    return q;
}

}  // namespace engine
