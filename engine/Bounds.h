#pragma once
// An axis-aligned box in 3D given by centre and half-size (renderer and mesh bounds).
#include <cmath>

#include "engine/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    /// The box spanning two corners.
    static Bounds MinMax(const Vec3& lo, const Vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    /// Grows the box to include a point.
    void Encapsulate(const Vec3& p) { *this = MinMax(glm::min(min(), p), glm::max(max(), p)); }
    /// Whether a point lies inside (faces included).
    bool Contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    /// The world box of this local box under a transform matrix (all eight corners).
    Bounds Transformed(const Mat4& m) const {
        Vec3 lo(INFINITY), hi(-INFINITY);
        for (int i = 0; i < 8; ++i) {
            Vec3 c = center + Vec3(i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y,
                                   i & 4 ? extents.z : -extents.z);
            Vec3 w = Vec3(m * Vec4(c, 1));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        return MinMax(lo, hi);
    }
};

}  // namespace engine
