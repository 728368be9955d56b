/*
 * Registers colliders with the physics world while they are enabled and tests pairs of them for
 * overlap. Intersects() picks one of three shape tests by the two shape tags, and each test reads
 * the colliders' current world-space geometry, so nothing is cached between calls.
 */
#include "engine/Collider.h"

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/SphereCollider.h"

namespace engine {

namespace {
// Counts from 1, so 0 is never a collider's id.
uint64_t NextColliderId() {
    static uint64_t next = 0;
    return ++next;
}

bool SphereSphere(const SphereCollider& a, const SphereCollider& b) {
    const float r = a.worldRadius() + b.worldRadius();
    const Vec3 d = a.worldCenter() - b.worldCenter();
    // Comparing squares avoids a square root, and <= makes touching count.
    return glm::dot(d, d) <= r * r;
}

bool SphereBox(const SphereCollider& s, const BoxCollider& b) {
    const Vec3 c = s.worldCenter();
    // For a centre inside the box the closest point is the centre itself, so d is zero and the
    // pair overlaps.
    const Vec3 d = b.ClosestPoint(c) - c;
    const float r = s.worldRadius();
    return glm::dot(d, d) <= r * r;
}

// Separating-axis test of two oriented boxes: the three axes of each and their nine cross
// products. The small epsilon keeps near-parallel edges from producing false separations.
bool BoxBox(const BoxCollider& ca, const BoxCollider& cb) {
    const OrientedBox a = ca.WorldBox(), b = cb.WorldBox();
    const float eps = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r holds b's axes expressed in a's frame; together with t, the centre offset in that
            // same frame, it lets all the tests below run without world vectors.
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]) + eps;
        }
    const Vec3 tw = b.center - a.center;
    const float t[3] = {glm::dot(tw, a.axis[0]), glm::dot(tw, a.axis[1]), glm::dot(tw, a.axis[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    // Along a's own axes: the boxes are apart when the centre distance exceeds both reaches.
    // Aligned boxes with half extents 1 and centres 3 apart give 3 > 2, a separation.
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        // The centre offset turned from a's frame onto b's axis j.
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The cross product axis is not normalised: d, ra and rb all carry its length as a
            // factor, so the comparison still holds.
            float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(d) > ra + rb) return false;
        }
    }
    return true;
}
}  // namespace

Collider::Collider(Shape shape) : _shape(shape), _id(NextColliderId()) {}

void Collider::OnEnable() {
    _world = &Engine::Current().physics();
    _world->Register(this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(this);
    // Cleared so that a repeated OnDisable does not unregister twice.
    _world = nullptr;
}

bool Collider::Intersects(const Collider& other) const {
    // The casts below rely on the shape tag matching the class. Anything that is not a sphere is
    // taken for a box, so a new shape needs its own branches here.
    const bool sphereA = _shape == Shape::Sphere, sphereB = other._shape == Shape::Sphere;
    if (sphereA && sphereB)
        return SphereSphere(static_cast<const SphereCollider&>(*this),
                            static_cast<const SphereCollider&>(other));
    if (sphereA)
        return SphereBox(static_cast<const SphereCollider&>(*this),
                         static_cast<const BoxCollider&>(other));
    if (sphereB)
        return SphereBox(static_cast<const SphereCollider&>(other),
                         static_cast<const BoxCollider&>(*this));
    return BoxBox(static_cast<const BoxCollider&>(*this), static_cast<const BoxCollider&>(other));
}

}  // namespace engine
