#include "game/flight/HeatAlert.h"

#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void HeatAlert::OnEnable() {
    EventManager::OnHeatAlert += Bind<&HeatAlert::OnHeatAlertHandler>(this);
    EventManager::OnGameSucceeded += Bind<&HeatAlert::OnGameSucceededHandler>(this);
    EventManager::OnPlanetZoomOut += Bind<&HeatAlert::OnPlanetZoomOutHandler>(this);
    EventManager::OnRocketStartLanding += Bind<&HeatAlert::OnRocketStartLandingHandler>(this);
}

void HeatAlert::OnDisable() {
    EventManager::OnHeatAlert -= Bind<&HeatAlert::OnHeatAlertHandler>(this);
    EventManager::OnGameSucceeded -= Bind<&HeatAlert::OnGameSucceededHandler>(this);
    EventManager::OnPlanetZoomOut -= Bind<&HeatAlert::OnPlanetZoomOutHandler>(this);
    EventManager::OnRocketStartLanding -= Bind<&HeatAlert::OnRocketStartLandingHandler>(this);
}

void HeatAlert::Show(bool on) {
    if (highTemperatureCanvas) highTemperatureCanvas->SetEnabled(on);
}

void HeatAlert::OnHeatAlertHandler(bool isActive, float) {
    Show(isActive);
}
