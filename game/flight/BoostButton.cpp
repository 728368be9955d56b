#include "game/flight/BoostButton.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// The button hides itself between flights, so it listens from creation to destruction rather
// than while enabled.
void BoostButton::Awake() {
    if (!visual) visual = gameObject();
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&BoostButton::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&BoostButton::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&BoostButton::OnRocketStartLandingHandler>(this));
}

void BoostButton::OnDestroy() {
    _subscriptions.Release();
}

void BoostButton::Boost() {
    if (isBoost) return;
    isBoost = true;
    EventManager::OnBoost.Raise(true);
}

void BoostButton::ReleaseBoost() {
    if (!isBoost) return;
    isBoost = false;
    EventManager::OnBoost.Raise(false);
}

void BoostButton::OnLiftOffHandler() {
    if (visual) visual->SetActive(true);
}

void BoostButton::Hide() {
    // The flight controller switches boost off itself at these ends.
    isBoost = false;
    if (visual) visual->SetActive(false);
}
