#include "game/garage/SpacePortController.h"

#include "engine/Animator.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SpacePortController::OnEnable() {
    EventManager::OnLiftOff += Bind<&SpacePortController::OnLiftOffHandler>(this);
}

void SpacePortController::OnDisable() {
    EventManager::OnLiftOff -= Bind<&SpacePortController::OnLiftOffHandler>(this);
}

void SpacePortController::OnLiftOffHandler() {
    if (spacePortAnimator) spacePortAnimator->SetTrigger("SpacePortReady");
}
