#pragma once
// The thrust flame of a booster: it grows longer while boost is held and shrinks back when it
// is released, each change over a second from wherever the flame is; its sparks fall harder
// while boosting. From the landing on it stays small.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "game/core/Subscriptions.h"

class Planet;
class RocketController;

class Flame : public engine::Component {
public:
    std::vector<engine::ParticleSystem*> gravityParticles;
    engine::Vec3 _initialZScale{1, 1, 1};
    engine::Vec3 _biggerZScale{1.7f, 1.7f, 1.5f};
    bool _isBoost = false;
    engine::RoutineHandle setGravityRoutine;
    bool _isRocketStartLanding = false;
    /// Progress 0..1 of the running scale change.
    float t = 0;

    /// Starts growing (on) or shrinking (off) over one second.
    void Boost(bool on);

    void OnBoostHandler(bool value);
    void OnRocketStartLandingHandler(Planet*, RocketController*);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine SetGravity(bool on, float duration);
    Orrinth::Core::Subscriptions _subscriptions;
};
