/*
 * Starts and stops one particle system from boost and engine events. The isHeatMax flag links the
 * handlers: overheating sets it and repair clears it, and in between a boost event cannot start
 * the particles. The end-of-flight events go through Deactivate instead.
 */
#include "game/flight/SpeedTrailController.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SpeedTrailController::Awake() {
    particle = GetComponent<engine::ParticleSystem>();
}

void SpeedTrailController::OnEnable() {
    _subscriptions +=
        EventManager::OnBoost.Subscribe(Bind<&SpeedTrailController::OnBoostHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&SpeedTrailController::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&SpeedTrailController::OnHeatMaxHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&SpeedTrailController::OnRocketStartLandingHandler>(this));
    _subscriptions += EventManager::OnPlanetZoomOut.Subscribe(
        Bind<&SpeedTrailController::OnPlanetZoomOutHandler>(this));
    _subscriptions += EventManager::OnEngineRepaired.Subscribe(
        Bind<&SpeedTrailController::OnEngineRepairedHandler>(this));
}

void SpeedTrailController::OnDisable() {
    _subscriptions.Release();
}

void SpeedTrailController::OnBoostHandler(bool value) {
    if (!particle) return;
    // A boost begun while overheated takes the else branch, so it stops the particles just as a
    // release does.
    if (value && !isHeatMax)
        particle->Play();
    else
        particle->Stop();
}

void SpeedTrailController::OnHeatMaxHandler() {
    isHeatMax = true;
    if (particle) particle->Stop();
}

void SpeedTrailController::OnEngineRepairedHandler() {
    isHeatMax = false;
    if (particle) particle->Play();
}

void SpeedTrailController::Deactivate() {
    // Turns off the object itself, which is also this component's, since Awake took the particles
    // from it.
    if (particle) particle->gameObject()->SetActive(false);
}
