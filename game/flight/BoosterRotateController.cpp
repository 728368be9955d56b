/*
 * Turns the booster a little further toward a lean on each frame between lift-off and the end of
 * powered flight. Start fetches the steering input, the event handlers open and close the gate,
 * and Update does the turning.
 */
#include "game/flight/BoosterRotateController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/RocketInput.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void BoosterRotateController::OnEnable() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&BoosterRotateController::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnFuelEmpty.Subscribe(
        Bind<&BoosterRotateController::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&BoosterRotateController::OnRocketStartLandingHandler>(this));
}

void BoosterRotateController::OnDisable() {
    _subscriptions.Release();
}

void BoosterRotateController::Start() {
    if (auto* m = InstanceManager::Managers::instance) _input = m->rocketInput;
}

void BoosterRotateController::Update() {
    // Once the gate closes the booster keeps the lean it had; it is not brought upright.
    if (!_isSwerveAllowed) return;
    // Without an input the target is upright.
    const float swerve = _input ? _input->SwerveAngle() : 0.f;
    const engine::Quat from = transform()->rotation();
    // A swerve of 20 degrees gives a lean of -15.
    engine::Quat to = engine::Euler(0, 0, -0.75f * swerve);
    // Blend the short way round, as a normalised linear blend of the two rotations.
    if (glm::dot(from, to) < 0) to = -to;
    // At 0.02 s a frame covers 4% of the way; the clamp stops frames longer than 0.5 s from
    // overshooting.
    const float k = engine::Clamp01(2.f * engine::Time::deltaTime());
    transform()->SetRotation(glm::normalize(from * (1.f - k) + to * k));
}
