#include "game/flight/SpeedTrailController.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SpeedTrailController::Awake() {
    particle = GetComponent<engine::ParticleSystem>();
}

void SpeedTrailController::OnEnable() {
    EventManager::OnBoost += Bind<&SpeedTrailController::OnBoostHandler>(this);
    EventManager::OnFuelEmpty += Bind<&SpeedTrailController::OnFuelEmptyHandler>(this);
    EventManager::OnHeatMax += Bind<&SpeedTrailController::OnHeatMaxHandler>(this);
    EventManager::OnRocketStartLanding +=
        Bind<&SpeedTrailController::OnRocketStartLandingHandler>(this);
    EventManager::OnPlanetZoomOut += Bind<&SpeedTrailController::OnPlanetZoomOutHandler>(this);
    EventManager::OnEngineRepaired += Bind<&SpeedTrailController::OnEngineRepairedHandler>(this);
}

void SpeedTrailController::OnDisable() {
    EventManager::OnBoost -= Bind<&SpeedTrailController::OnBoostHandler>(this);
    EventManager::OnFuelEmpty -= Bind<&SpeedTrailController::OnFuelEmptyHandler>(this);
    EventManager::OnHeatMax -= Bind<&SpeedTrailController::OnHeatMaxHandler>(this);
    EventManager::OnRocketStartLanding -=
        Bind<&SpeedTrailController::OnRocketStartLandingHandler>(this);
    EventManager::OnPlanetZoomOut -= Bind<&SpeedTrailController::OnPlanetZoomOutHandler>(this);
    EventManager::OnEngineRepaired -= Bind<&SpeedTrailController::OnEngineRepairedHandler>(this);
}

void SpeedTrailController::OnBoostHandler(bool value) {
    if (!particle) return;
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
    if (particle) particle->gameObject()->SetActive(false);
}
