/*
 * Plays and stops a list of emitters on flight events, skipping null entries. The subscriptions
 * are made on enable and released on disable.
 */
#include "game/flight/RocketTrail.h"

#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void RocketTrail::OnEnable() {
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&RocketTrail::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnPlanetZoomOut.Subscribe(Bind<&RocketTrail::OnPlanetZoomOutHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&RocketTrail::OnFuelEmptyHandler>(this));
}

void RocketTrail::OnDisable() {
    _subscriptions.Release();
}

void RocketTrail::OnLiftOffHandler() {
    for (engine::ParticleSystem* p : particles)
        if (p) p->Play();
}

void RocketTrail::OnPlanetZoomOutHandler() {
    for (engine::ParticleSystem* p : particles)
        if (p) p->Stop();
}

void RocketTrail::OnFuelEmptyHandler() {
    for (engine::ParticleSystem* p : particles) {
        if (!p) continue;
        // In world space, puffs already emitted stay behind instead of moving with the rocket, and
        // gravity then pulls them down.
        p->main.simulationSpace = engine::SimulationSpace::World;
        p->main.gravityModifier = 0.4f;
        p->main.startSpeed = 2;
        // Scales each emitter's own rate, so 10 becomes 20 and their proportions hold.
        p->emission.rateOverTime *= 2;
        p->trails.enabled = false;
    }
}
