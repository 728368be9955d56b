/*
 * Moves the flame's scale between a resting and a longer size as boost changes. Each OnBoost event
 * goes through Boost, which replaces the running SetGravity coroutine with a new one. Start
 * records the resting scale from which the coroutine takes its target.
 */
#include "game/flight/Flame.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void Flame::OnEnable() {
    _subscriptions += EventManager::OnBoost.Subscribe(Bind<&Flame::OnBoostHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&Flame::OnRocketStartLandingHandler>(this));
}

void Flame::OnDisable() {
    _subscriptions.Release();
}

void Flame::Start() {
    _initialZScale = transform()->localScale();
    // Only z follows the resting scale: a z of 2 grows to 3, while x and y go to 1.7.
    _biggerZScale = Vec3(1.7f, 1.7f, _initialZScale.z * 1.5f);
}

void Flame::OnBoostHandler(bool value) {
    // Once landing has begun, a held boost counts as released.
    _isBoost = value && !_isRocketStartLanding;
    Boost(_isBoost);
}

void Flame::OnRocketStartLandingHandler(Planet*, RocketController*) {
    _isRocketStartLanding = true;
    _isBoost = false;
}

void Flame::Boost(bool on) {
    if (setGravityRoutine) StopCoroutine(setGravityRoutine);
    setGravityRoutine = StartCoroutine(SetGravity(on, 1.f));
}

engine::Routine Flame::SetGravity(bool on, float duration) {
    for (engine::ParticleSystem* p : gravityParticles)
        if (p) p->main.gravityModifier = on ? 1.5f : 1.f;
    // Starting from the current scale avoids a jump when boost flips midway.
    const Vec3 from = transform()->localScale();
    const Vec3 to = on ? _biggerZScale : _initialZScale;
    float elapsed = 0;
    t = 0;
    while (elapsed < duration) {
        t = elapsed / duration;
        transform()->SetLocalScale(engine::Lerp(from, to, t));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends before t reaches 1, so the final size is set exactly here.
    t = 1;
    transform()->SetLocalScale(to);
}
