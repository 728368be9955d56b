/*
 * Plays the particle system on its own object at each OnLiftOffParticle event; Awake finds it
 * once, and the handler skips a null one.
 */
#include "game/flight/LiftOffParticle.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void LiftOffParticle::Awake() {
    particle = GetComponent<engine::ParticleSystem>();
}

void LiftOffParticle::OnEnable() {
    _subscriptions += EventManager::OnLiftOffParticle.Subscribe(
        Bind<&LiftOffParticle::OnLiftOffParticleHandler>(this));
}

void LiftOffParticle::OnDisable() {
    _subscriptions.Release();
}
