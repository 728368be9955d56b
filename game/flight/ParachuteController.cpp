/*
 * Unfolds the parachute on OnParachuteOpen by scaling its transform up to 1, with a sound if a
 * player is hooked up.
 */
#include "game/flight/ParachuteController.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/rocket/GarageLinks.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void ParachuteController::Awake() {
    meshFilter = GetComponent<engine::MeshRenderer>();
}

void ParachuteController::OnEnable() {
    _subscriptions += EventManager::OnParachuteOpen.Subscribe(
        Bind<&ParachuteController::OnParachuteOpenHandler>(this));
}

void ParachuteController::OnDisable() {
    _subscriptions.Release();
    if (_open) _open->Kill();
}

void ParachuteController::OnParachuteOpenHandler() {
    if (GarageLinks::playSound) GarageLinks::playSound("parachute", 0.5f, 1.f, false);
    // A repeated event restarts the unfolding from the current scale, so two tweens never drive it
    // at once.
    if (_open) _open->Kill();
    _open = engine::DOScale(transform(), 1.f, 0.3f);
}
