/*
 * Turns the rocket's first entry into the trigger after lift-off into one zoom-out event. Lift-off
 * arms it, the first hit latches it, and running out of fuel or hitting the ground disables the
 * component.
 */
#include "game/planets/PlanetDetector.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/flight/RocketController.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void PlanetDetector::OnEnable() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&PlanetDetector::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&PlanetDetector::OnHeatMaxHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&PlanetDetector::OnFuelEmptyHandler>(this));
    _subscriptions +=
        EventManager::OnHitGround.Subscribe(Bind<&PlanetDetector::OnHitGroundHandler>(this));
}

void PlanetDetector::OnDisable() {
    _subscriptions.Release();
}

void PlanetDetector::Disable() {
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
}

void PlanetDetector::OnTriggerEnter(engine::Collider* other) {
    // An overlap before lift-off is ignored without setting the latch, so a later entry still
    // counts.
    if (!isLiftOff || isTriggered || !other) return;
    // The collider may sit on a child of the rocket, hence the search up through its parents.
    if (!other->gameObject()->GetComponentInParent<RocketController>()) return;
    isTriggered = true;
    EventManager::OnPlanetZoomOut.Raise();
}
