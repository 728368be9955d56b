/*
 * Copies the tuned landing values onto a rocket at the moment it spawns, so a later change to them
 * reaches only rockets spawned afterwards. It listens only while enabled.
 */
#include "game/planets/LandingPace.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/flight/RocketController.h"
#include "game/planets/RocketLander.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void LandingPace::OnEnable() {
    _subscriptions +=
        EventManager::OnRocketSpawned.Subscribe(Bind<&LandingPace::OnRocketSpawnedHandler>(this));
}

void LandingPace::OnDisable() {
    _subscriptions.Release();
}

void LandingPace::OnRocketSpawnedHandler(RocketController* rc) {
    if (!rc) return;
    rc->mergePace = landing.mergePace;
    // The merge pace sits on the rocket itself, so a rocket without a lander still gets that part.
    if (auto* lander = rc->gameObject()->GetComponent<RocketLander>()) {
        lander->swingSpeed = landing.swingSpeed;
        lander->minSwingSpeed = landing.minSwingSpeed;
        lander->descentDuration = landing.descentSeconds;
        lander->turnRate = landing.turnRate;
    }
}
