/*
 * Converts between Euler angles, axis-angle and quaternions, and steps or blends numbers, angles
 * and colours. Angles enter and leave in degrees and become radians only around the glm and
 * trigonometric calls.
 */
#include "engine/Math.h"

#include <cmath>

namespace engine {

Quat Euler(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * kDeg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(y * kDeg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(z * kDeg2Rad, Vec3(0, 0, 1));
    // The rightmost factor acts first. EulerAngles reads matrix cells that fit this order, so
    // change both together.
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // Rounding noise such as -0.0001 becomes 359.9999 above and would read as nearly a full turn;
    // it is reported as 0.
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 EulerAngles(const Quat& qin) {
    Quat q = glm::normalize(qin);
    // Rotation matrix of qy*qx*qz; recover x from m[2][1] (row 1, column 2).
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold all of the roll into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float angle, const Vec3& axis) {
    return glm::angleAxis(angle * kDeg2Rad, glm::normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes; world X stands in, so looking
    // straight up still works.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.f);
    if (d < 0) d += 360.f;
    // From 350 to 10, -340 becomes 20; from 10 to 350, 340 becomes -20. Exactly half a turn stays
    // +180.
    if (d > 180.f) d -= 360.f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
