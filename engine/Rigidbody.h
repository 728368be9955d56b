#pragma once
// A light rigid body for debris: no collisions between bodies, only gravity, forces, torques,
// drag and explosion pushes. Each fixed step a non-kinematic body first updates its velocities
// (gravity, accumulated forces, then drag) and then moves and turns its transform by them.
//
// Units: metres, seconds, kilograms; angularVelocity is in degrees per second about a world
// axis. The body turns as if its inertia were its mass about every axis (a unit body), which
// is enough for tumbling pieces.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Physics;

/// How AddForce / AddTorque use their argument.
enum class ForceMode {
    Force,           // newtons over the next step (divided by mass)
    Acceleration,    // metres per second squared over the next step (mass ignored)
    Impulse,         // an instant change of momentum (divided by mass)
    VelocityChange,  // an instant change of velocity (mass ignored)
};

class Rigidbody : public Component {
public:
    Vec3 velocity{0, 0, 0};         // metres per second, world space
    Vec3 angularVelocity{0, 0, 0};  // degrees per second, world axis
    bool useGravity = true;
    bool isKinematic = false;                 // moved only by the game, never by the step
    float drag = 0;                           // linear damping per second
    float angularDrag = 0.05f;                // angular damping per second
    float maxAngularVelocity = 7 * kRad2Deg;  // degrees per second

    /// Mass in kilograms (default 1).
    float mass() const { return _mass; }
    /// Sets the mass; a value that is not a positive number is logged and ignored.
    void SetMass(float value);

    /// Adds a force in world space.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the body's own axes.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about world axes (radians-based like a force: torque / inertia).
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a torque about the body's own axes.
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from an explosion at `explosionPosition`: the push falls off
    /// linearly from `explosionForce` at the centre to 0 at `explosionRadius` (radius 0: full
    /// force at any distance; beyond the radius: nothing). The direction is taken from a centre
    /// lowered by `upwardsModifier`, so a positive value lifts the pieces. Distances are measured
    /// to the body's position.
    void AddExplosionForce(float explosionForce, const Vec3& explosionPosition,
                           float explosionRadius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics;
    void Integrate(float dt, const Vec3& gravity);

    float _mass = 1;
    Vec3 _acceleration{0, 0, 0};         // from Force/Acceleration since the last step
    Vec3 _angularAcceleration{0, 0, 0};  // radians per second squared, likewise
    Physics* _world = nullptr;
};

}  // namespace engine
