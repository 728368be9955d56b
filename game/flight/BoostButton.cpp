#include "game/flight/BoostButton.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// The button hides itself between flights, so it listens from creation to destruction rather
// than while enabled.
void BoostButton::Awake() {
    if (!visual) visual = gameObject();
    EventManager::OnLiftOff += Bind<&BoostButton::OnLiftOffHandler>(this);
    EventManager::OnFuelEmpty += Bind<&BoostButton::OnFuelEmptyHandler>(this);
    EventManager::OnRocketStartLanding += Bind<&BoostButton::OnRocketStartLandingHandler>(this);
}

void BoostButton::OnDestroy() {
    EventManager::OnLiftOff -= Bind<&BoostButton::OnLiftOffHandler>(this);
    EventManager::OnFuelEmpty -= Bind<&BoostButton::OnFuelEmptyHandler>(this);
    EventManager::OnRocketStartLanding -= Bind<&BoostButton::OnRocketStartLandingHandler>(this);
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
