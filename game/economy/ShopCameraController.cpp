/*
 * Puts the rocket in view by raising and lowering one virtual camera's priority, driven by the
 * shop's open and close event and by taps on rocket items. Awake takes the starting priority from
 * the shop's static flag, and the aim is set again at every opening or tap.
 */
#include "game/economy/ShopCameraController.h"

#include "engine/GameObject.h"
#include "engine/VirtualCamera.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/economy/RocketUnlockController.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void ShopCameraController::Awake() {
    vCam = GetComponent<engine::VirtualCamera>();
    // Events sent before this object subscribed are missed, so the shop's flag decides the first
    // priority.
    if (vCam) vCam->priority = RocketUnlockController::isShopOpen ? openPriority : closedPriority;
}

void ShopCameraController::OnEnable() {
    _subscriptions += EventManager::OnShopPopupOpened.Subscribe(
        Bind<&ShopCameraController::OnShopPopupOpenedHandler>(this));
    _subscriptions += EventManager::OnRocketItemClicked.Subscribe(
        Bind<&ShopCameraController::OnRocketItemClickedHandler>(this));
}

void ShopCameraController::OnDisable() {
    _subscriptions.Release();
}

void ShopCameraController::OnShopPopupOpenedHandler(bool isOpen) {
    if (vCam) vCam->priority = isOpen ? openPriority : closedPriority;
    if (isOpen) AimAtRocket();
}

void ShopCameraController::OnRocketItemClickedHandler(int) {
    if (vCam) vCam->priority = openPriority;
    AimAtRocket();
}

void ShopCameraController::AimAtRocket() {
    // The rocket on the pad is replaced when another one is equipped; aim at the current one.
    auto* m = InstanceManager::Managers::instance;
    RocketController* rocket = m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    // With no manager or no rocket, the camera keeps its previous target and offset.
    if (!vCam || !rocket) return;
    vCam->SetLookAt(rocket->transform());
    vCam->aim.trackedObjectOffset = lookAtOffset;
}
