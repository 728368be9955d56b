#include "game/flight/CameraController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void CameraController::OnEnable() {
    EventManager::OnFuelEmpty += Bind<&CameraController::OnFuelEmptyHandler>(this);
}

void CameraController::OnDisable() {
    EventManager::OnFuelEmpty -= Bind<&CameraController::OnFuelEmptyHandler>(this);
}

void CameraController::SetPose(const engine::Vec3& position, const engine::Vec3& euler) {
    if (!cam) return;
    cam->transform()->SetPosition(position);
    cam->transform()->SetEulerAngles(euler);
}

void CameraController::LateUpdate() {
    if (!cam) return;
    cam->fieldOfView = engine::Lerp(cam->fieldOfView, targetFov,
                                    engine::Time::deltaTime() * static_cast<float>(targetFovLerp));
}
