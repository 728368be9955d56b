/*
 * Steers the flight shot by setting goals that a routine eases toward. OnRocketSpawnedHandler ties
 * the shot to the rocket and starts CameraUpdate, which moves the offsets and the lens toward
 * lookAtOffset, followOffset and targetFov frame by frame. Most other handlers change those goals,
 * the easing speeds or the flags that decide which later events count. Shakes start at full
 * strength and fade only while isLiftOff is set. DisableCamera lets go of the rocket and stops the
 * routine, which starts again only with another spawned rocket.
 */
#include "game/flight/CameraController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/rocket/RocketsData.h"

using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void CameraController::OnEnable() {
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&CameraController::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnHeatMax.Subscribe(Bind<&CameraController::OnHeatMaxHandler>(this));
    _subscriptions +=
        EventManager::OnHitGround.Subscribe(Bind<&CameraController::OnHitGroundHandler>(this));
    _subscriptions += EventManager::OnPlanetZoomOut.Subscribe(
        Bind<&CameraController::OnPlanetZoomOutHandler>(this));
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&CameraController::OnRocketSpawnedHandler>(this));
    _subscriptions +=
        EventManager::OnBoost.Subscribe(Bind<&CameraController::OnBoostHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&CameraController::OnRocketStartLandingHandler>(this));
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&CameraController::OnRocketLandedPlanetHandler>(this));
    _subscriptions += EventManager::OnEngineRepaired.Subscribe(
        Bind<&CameraController::OnEngineRepairedHandler>(this));
    _subscriptions += EventManager::OnRocketReachedMaxSpeed.Subscribe(
        Bind<&CameraController::OnRocketReachedMaxSpeedHandler>(this));
    _subscriptions += EventManager::OnStopCameraFollow.Subscribe(
        Bind<&CameraController::OnStopCameraFollowHandler>(this));
    _subscriptions += EventManager::OnStopCameraLookAt.Subscribe(
        Bind<&CameraController::OnStopCameraLookAtHandler>(this));
    _subscriptions += EventManager::OnStopCameraShake.Subscribe(
        Bind<&CameraController::OnStopCameraShakeHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&CameraController::OnFuelEmptyHandler>(this));
}

void CameraController::OnDisable() {
    _subscriptions.Release();
    DisableCamera();
}

void CameraController::OnDestroy() {
    DisableCamera();
    // The caption's completion callback writes to _captionTween through this, so the tween must
    // not outlive the component.
    if (_captionTween) _captionTween->Kill();
}

void CameraController::SetPose(const Vec3& position, const Vec3& euler) {
    if (garageCamera) {
        garageCamera->transform()->SetPosition(position);
        garageCamera->transform()->SetEulerAngles(euler);
    }
    // The real camera too, so touches map onto the desk before the brain's first update.
    if (cam) {
        cam->transform()->SetPosition(position);
        cam->transform()->SetEulerAngles(euler);
    }
}

void CameraController::SetShake(Shake s) {
    // Null until a spawn has hooked up the noise stage; shakes asked for before then are dropped.
    if (!cameraShake) return;
    cameraShake->frequencyGain = s.frequency;
    cameraShake->amplitudeGain = s.amplitude;
}

void CameraController::DisableCamera() {
    SetShake({0, 0});
    if (virtualCamera) {
        virtualCamera->SetFollow(nullptr);
        virtualCamera->SetLookAt(nullptr);
    }
    isLiftOff = false;
    if (cameraUpdate) StopCoroutine(cameraUpdate);
    // An empty handle makes a later call, such as OnDestroy after OnDisable, skip the stop.
    cameraUpdate = {};
}

// ---- set-up and the per-frame easing -------------------------------------------------------

void CameraController::OnRocketSpawnedHandler(RocketController* rocket) {
    if (!rocket) return;
    target = rocket->transform();
    if (virtualCamera) {
        // These point into the virtual camera itself, so writes through them change the live shot.
        aim = &virtualCamera->aim;
        body = &virtualCamera->body;
        cameraShake = &virtualCamera->noise;
        virtualCamera->SetFollow(target);
        virtualCamera->SetLookAt(target);
    }
    // If the managers, the data or the rocket's entry is missing, followOffset keeps the value it
    // has.
    if (auto* m = InstanceManager::Managers::instance;
        m && m->rocketManager && m->rocketManager->rocketsData) {
        if (const RocketData* r =
                m->rocketManager->rocketsData->At(m->rocketManager->CurrentRocketIndex()))
            followOffset = r->cameraOffset;
    }
    offsetLerpTime = 1;
    // A second spawn would otherwise leave two routines running, each easing the same values every
    // frame.
    if (cameraUpdate) StopCoroutine(cameraUpdate);
    cameraUpdate = StartCoroutine(CameraUpdate());
    SetShake({0, 0});
}

// Covers a share of the remaining distance each frame, so movement is quick at first and then
// settles. At 0.02 s and a speed of 1 the share is 2%.
engine::Routine CameraController::CameraUpdate() {
    while (true) {
        const float dt = engine::Time::deltaTime();
        if (aim)
            aim->trackedObjectOffset = engine::Lerp(aim->trackedObjectOffset, lookAtOffset,
                                                    engine::Clamp01(dt * lookAtLerpTime));
        if (body)
            body->followOffset = engine::Lerp(body->followOffset, followOffset,
                                              engine::Clamp01(dt * offsetLerpTime));
        // With a speed of 10 and 0.02 s, k is 0.2, so a lens at 60 heading for 75 goes to 63 in
        // the first frame.
        const float k = dt * static_cast<float>(targetFovLerp);
        // The virtual camera's lens is the one eased when there is one; the real camera's is used
        // only in its absence.
        if (virtualCamera)
            virtualCamera->lens.fieldOfView =
                engine::Lerp(virtualCamera->lens.fieldOfView, targetFov, k);
        else if (cam)
            cam->fieldOfView = engine::Lerp(cam->fieldOfView, targetFov, k);
        // Both gains sink toward the tremor: at 0.02 s an amplitude of 3 becomes 2.942. Before
        // lift-off a shake would hold its strength until something resets it.
        if (isLiftOff && cameraShake) {
            cameraShake->frequencyGain = engine::Lerp(cameraShake->frequencyGain, kTremorGain, dt);
            cameraShake->amplitudeGain = engine::Lerp(cameraShake->amplitudeGain, kTremorGain, dt);
        }
        co_await engine::NextFrame{};
    }
}

// ---- events ----------------------------------------------------------------------------

void CameraController::OnLiftOffHandler() {
    lookAtOffset = flightLookAtOffset;
    // The garage shot steps aside; the brain blends to the flight shot.
    if (garageCamera) garageCamera->SetEnabled(false);
    LiftOffShake();
    isLiftOff = true;
}

void CameraController::OnRocketReachedMaxSpeedHandler() {
    lookAtOffset = flightLookAtOffset;
    lookAtLerpTime = 1;
}

void CameraController::OnBoostHandler(bool value) {
    // Repeats are ignored. After a planet zoom-out so is every change, because letting go of boost
    // would pull the lens back from the wide view to the default.
    if (isFuelEmpty || value == _isBoost || isZoomOut) return;
    _isBoost = value;
    if (value) {
        // An overheated engine gets no widened lens, though the boost state is still recorded.
        targetFov = _isHeatMax ? defaultFov : boostFov;
        targetFovLerp = 10;
    } else {
        targetFov = defaultFov;
        targetFovLerp = 5;
    }
}

void CameraController::OnHeatMaxHandler() {
    if (isFuelEmpty) return;
    // Holds boost presses at the default lens until OnEngineRepairedHandler clears it. The repair
    // itself does not widen the lens; the next boost does.
    _isHeatMax = true;
    targetFov = defaultFov;
}

void CameraController::OnPlanetZoomOutHandler() {
    if (isFuelEmpty) return;
    targetFov = kZoomOutFov;
    targetFovLerp = 2;
    // Set after the new goal and never cleared in this class, so boost no longer affects the lens
    // from here on.
    isZoomOut = true;
}

void CameraController::OnRocketLandedPlanetHandler(RocketController*, int) {
    SetTargetFov(defaultFov);
}

void CameraController::OnRocketStartLandingHandler(Planet*, RocketController*) {
    // With the fuel gone the lens goal stays frozen and only the easing speed changes.
    if (!isFuelEmpty) targetFov = landingFov;
    targetFovLerp = 5;
}

void CameraController::OnStopCameraFollowHandler() {
    if (virtualCamera) virtualCamera->SetFollow(nullptr);
}

void CameraController::OnStopCameraLookAtHandler() {
    if (virtualCamera) virtualCamera->SetLookAt(nullptr);
}

// ---- collect caption -----------------------------------------------------------------------

void CameraController::Collect(const std::string& collectText) {
    for (engine::ParticleSystem* p : particles)
        if (p) p->Play();
    // The particles above play even when there is no caption object.
    if (!collected) return;
    if (collectableText) collectableText->text = collectText;
    // An earlier caption still running would go on to shrink and hide the new one.
    if (_captionTween) _captionTween->Kill();
    engine::Transform* t = collected->transform();
    collected->SetActive(true);
    // A caption stopped while shrinking would otherwise start its punch at a partial size.
    t->SetLocalScale(Vec3(1));
    engine::GameObject* caption = collected;
    _captionTween =
        engine::DOPunchScale(t, Vec3(1.1f), 1.f, 10, 1.f)->OnComplete([this, t, caption] {
            // Punch 1 s, pause 2 s, shrink 0.25 s: the caption is gone after 3.25 s. Storing the
            // second tween in the same handle lets the next Collect or OnDestroy stop whichever
            // stage is running.
            _captionTween = engine::DOScale(t, 0.f, 0.25f)->SetDelay(2.f)->OnComplete([caption] {
                caption->SetActive(false);
            });
        });
}
