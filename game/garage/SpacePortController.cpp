/*
 * Fires the pad's launch trigger on lift-off, listening only while enabled; a pad without an
 * animator ignores the event.
 */
#include "game/garage/SpacePortController.h"

#include "engine/Animator.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SpacePortController::OnEnable() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&SpacePortController::OnLiftOffHandler>(this));
}

void SpacePortController::OnDisable() {
    _subscriptions.Release();
}

void SpacePortController::OnLiftOffHandler() {
    if (spacePortAnimator) spacePortAnimator->SetTrigger("SpacePortReady");
}
