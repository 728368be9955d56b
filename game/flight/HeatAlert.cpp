/*
 * Shows or hides the high-temperature canvas through Show, following OnHeatAlert and hiding it on
 * success, planet zoom-out or landing.
 */
#include "game/flight/HeatAlert.h"

#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void HeatAlert::OnEnable() {
    _subscriptions +=
        EventManager::OnHeatAlert.Subscribe(Bind<&HeatAlert::OnHeatAlertHandler>(this));
    _subscriptions +=
        EventManager::OnGameSucceeded.Subscribe(Bind<&HeatAlert::OnGameSucceededHandler>(this));
    _subscriptions +=
        EventManager::OnPlanetZoomOut.Subscribe(Bind<&HeatAlert::OnPlanetZoomOutHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&HeatAlert::OnRocketStartLandingHandler>(this));
}

void HeatAlert::OnDisable() {
    _subscriptions.Release();
}

void HeatAlert::Show(bool on) {
    if (highTemperatureCanvas) highTemperatureCanvas->SetEnabled(on);
}

// Only the flag matters; the fraction is ignored. The hiding events leave no latch, so a later
// active alert shows the canvas again.
void HeatAlert::OnHeatAlertHandler(bool isActive, float) {
    Show(isActive);
}
