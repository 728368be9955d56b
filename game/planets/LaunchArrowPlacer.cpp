#include "game/planets/LaunchArrowPlacer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/VirtualCamera.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/CameraController.h"
#include "game/flight/RocketController.h"
#include "game/flight/SceneLookup.h"
#include "game/rocket/HeatShieldController.h"

using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void LaunchArrowPlacer::OnEnable() {
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&LaunchArrowPlacer::OnRocketSpawnedHandler>(this));
}

void LaunchArrowPlacer::OnDisable() {
    _subscriptions.Release();
}

void LaunchArrowPlacer::OnRocketSpawnedHandler(RocketController* rocket) {
    _rocket = engine::Ref<RocketController>(rocket);
}

Vec3 LaunchArrowPlacer::Placement(const Vec3& noseTop, const Vec3& eye, const Vec3& forward,
                                  const Vec3& up, float fovDegrees, float x) const {
    const float halfTan = std::tan(std::clamp(fovDegrees, 1.f, 170.f) * 0.5f * engine::kDeg2Rad);
    // Viewport height of the nose: where its top projects.
    const Vec3 toNose = noseTop - eye;
    const float depth = std::max(glm::dot(toNose, forward), 1e-3f);
    const float noseViewport = 0.5f + 0.5f * glm::dot(toNose, up) / (depth * halfTan);
    const float foot = std::min(noseViewport + footGap, tipViewport - minHeight);
    // The rays through the foot's and the tip's viewport heights (in the screen's middle) climb
    // by slope k per unit of z; the arrow's plane lies where they are its height apart.
    auto slope = [&](float viewport, Vec3& dir) {
        dir = forward + up * ((viewport - 0.5f) * 2 * halfTan);
        return dir.z > 1e-4f ? dir.y / dir.z : 0.f;
    };
    Vec3 footDir, tipDir;
    const float kFoot = slope(foot, footDir), kTip = slope(tipViewport, tipDir);
    const float spread = kTip - kFoot;
    float z = spread > 1e-4f ? eye.z + (tipHeight - footHeight) / spread : noseTop.z + minBehind;
    z = std::max(z, noseTop.z + minBehind);
    // Its foot on the foot's ray at that depth (a camera that looks up or sideways leaves the
    // arrow where the tip's ray puts it).
    const float footY = footDir.z > 1e-4f ? eye.y + kFoot * (z - eye.z) : noseTop.y;
    return Vec3(x, footY - footHeight, z);
}

void LaunchArrowPlacer::LateUpdate() {
    auto* managers = SceneLookup::Level();
    const CameraController* cams = managers ? managers->cameraController : nullptr;
    const engine::VirtualCamera* garage = cams ? cams->garageCamera : nullptr;
    if (!_rocket || !_rocket->heatShield || !_rocket->heatShield->meshRenderer || !garage) return;
    const float noseY = _rocket->heatShield->meshRenderer->bounds().max().y;
    const Vec3 eye = garage->transform()->position();
    const engine::Vec4 key(noseY, eye);
    if (glm::length(key - _placedFor) < 1e-3f) return;
    _placedFor = key;
    const engine::Bounds nose = _rocket->heatShield->meshRenderer->bounds();
    const Vec3 top(nose.center.x, nose.max().y, nose.max().z);
    transform()->SetPosition(Placement(top, eye, garage->transform()->forward(),
                                       garage->transform()->up(), garage->lens.fieldOfView,
                                       transform()->position().x));
}
