#include "game/planets/PlanetDetector.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/flight/RocketController.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void PlanetDetector::OnEnable() {
    EventManager::OnLiftOff += Bind<&PlanetDetector::OnLiftOffHandler>(this);
    EventManager::OnHeatMax += Bind<&PlanetDetector::OnHeatMaxHandler>(this);
    EventManager::OnFuelEmpty += Bind<&PlanetDetector::OnFuelEmptyHandler>(this);
    EventManager::OnHitGround += Bind<&PlanetDetector::OnHitGroundHandler>(this);
}

void PlanetDetector::OnDisable() {
    EventManager::OnLiftOff -= Bind<&PlanetDetector::OnLiftOffHandler>(this);
    EventManager::OnHeatMax -= Bind<&PlanetDetector::OnHeatMaxHandler>(this);
    EventManager::OnFuelEmpty -= Bind<&PlanetDetector::OnFuelEmptyHandler>(this);
    EventManager::OnHitGround -= Bind<&PlanetDetector::OnHitGroundHandler>(this);
}

void PlanetDetector::Disable() {
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
}

void PlanetDetector::OnTriggerEnter(engine::Collider* other) {
    if (!isLiftOff || isTriggered || !other) return;
    if (!other->gameObject()->GetComponentInParent<RocketController>()) return;
    isTriggered = true;
    EventManager::OnPlanetZoomOut.Raise();
}
