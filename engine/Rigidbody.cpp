/*
 * Turns pushes and twists into motion in two stages. Force and Acceleration inputs gather in
 * accumulators until the next Integrate, while Impulse and VelocityChange alter the velocities at
 * once. Integrate spends the accumulators, applies drag, caps the spin, then moves and turns the
 * transform. OnEnable and OnDisable enter the body in the physics world and take it out again.
 */
#include "engine/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"

namespace engine {

void Rigidbody::SetMass(float value) {
    // Written as a negation so that NaN, which fails the comparison, is refused too; AddForce and
    // AddTorque divide by _mass.
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Warn(Format("rigid body \"%s\": mass %g is not a positive number; mass stays %g",
                         name().c_str(), static_cast<double>(value), static_cast<double>(_mass)));
        return;
    }
    _mass = value;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _acceleration += force / _mass;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            velocity += force / _mass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _angularAcceleration += torque / _mass;
            break;
        case ForceMode::Acceleration:
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // Torque works in radians but angularVelocity holds degrees, so the instant modes
            // convert here; the accumulated ones stay in radians until Integrate.
            angularVelocity += torque / _mass * kRad2Deg;
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque * kRad2Deg;
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) {
    AddTorque(transform()->rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vec3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    const Vec3 p = transform()->position();
    const float distance = glm::length(p - explosionPosition);
    float falloff = 1;
    if (explosionRadius > 0) {
        if (distance > explosionRadius) return;
        // With force 100 and radius 10, a body 4 away gets a falloff of 0.6 and so a push of 60.
        falloff = 1 - distance / explosionRadius;
    }
    Vec3 dir = p - (explosionPosition - Vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body sitting exactly on the centre is thrown straight up rather than not at all.
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::Integrate(float dt, const Vec3& gravity) {
    if (isKinematic) {
        // Forces gathered before the body became kinematic are dropped, or they would kick it once
        // it is dynamic again.
        _acceleration = _angularAcceleration = Vec3(0);
        return;
    }
    Vec3 a = _acceleration;
    if (useGravity) a += gravity;
    velocity += a * dt;
    // Dividing keeps the factor above zero for any positive step, so drag cannot reverse the
    // motion: drag 2 with dt 0.5 halves the velocity.
    if (drag > 0) velocity *= 1.f / (1.f + drag * dt);

    Vec3 w = angularVelocity * kDeg2Rad + _angularAcceleration * dt;
    if (angularDrag > 0) w *= 1.f / (1.f + angularDrag * dt);
    const float maxW = std::max(0.f, maxAngularVelocity) * kDeg2Rad;
    const float speed = glm::length(w);
    if (speed > maxW) w *= maxW / speed;
    angularVelocity = w * kRad2Deg;
    _acceleration = _angularAcceleration = Vec3(0);

    Transform* t = transform();
    t->SetPosition(t->position() + velocity * dt);
    const float turn = glm::length(w) * dt;
    // A body without spin has no axis to normalise. The new turn multiplies from the left because
    // the axis is in world space.
    if (turn > 0) t->SetRotation(glm::angleAxis(turn, w / glm::length(w)) * t->rotation());
}

void Rigidbody::OnEnable() {
    _world = &Engine::Current().physics();
    _world->Register(this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(this);
    _world = nullptr;
}

}  // namespace engine
