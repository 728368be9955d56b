#pragma once
// The flight camera and its rig. A garage shot holds the view over the desk until lift-off;
// then the brain on the real camera blends to the flight shot, which follows the rocket at an
// offset, looks at it with another offset, and widens or narrows its lens as the flight goes
// (boost, overheat, a planet coming near, the landing). Shakes set the rig's noise gains and a
// per-frame routine lets them die down to a faint tremor. It also shows the collect caption.
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/VirtualCamera.h"
#include "game/core/Subscriptions.h"

class RocketController;
class Planet;

class CameraController : public engine::Component {
public:
    /// The shakes' noise gains: frequency, amplitude.
    struct Shake {
        float frequency;
        float amplitude;
    };
    static constexpr Shake kLiftOffShake{1.f, 3.f};
    static constexpr Shake kBoostShake{0.5f, 1.f};
    static constexpr Shake kLandShake{1.f, 2.5f};
    /// What every shake decays toward while lifted off.
    static constexpr float kTremorGain = 0.1f;
    /// The field of view when a planet comes near.
    static constexpr float kZoomOutFov = 82.f;

    engine::Camera* cam = nullptr;
    /// The flight shot; its body, aim, noise and lens stages are the ones driven here.
    engine::VirtualCamera* virtualCamera = nullptr;
    /// The shot over the desk, live until lift-off; may be absent.
    engine::VirtualCamera* garageCamera = nullptr;
    engine::VirtualCamera::Aim* aim = nullptr;
    engine::VirtualCamera::Body* body = nullptr;
    engine::VirtualCamera::Noise* cameraShake = nullptr;
    engine::Transform* target = nullptr;
    engine::GameObject* collected = nullptr;
    engine::Text* collectableText = nullptr;
    engine::RoutineHandle cameraUpdate;
    std::vector<engine::ParticleSystem*> particles;
    engine::Vec3 lookAtOffset{0, 0, 0};
    engine::Vec3 followOffset{0, 3, -12};
    float defaultFov = 60;
    float targetFov = 60;
    int targetFovLerp = 1;
    bool _isBoost = false;
    bool _isHeatMax = false;
    float lookAtLerpTime = 1;
    float offsetLerpTime = 1;
    float boostFov = 75;
    float landingFov = 82;
    bool isZoomOut = false;
    bool isLiftOff = false;
    bool isFuelEmpty = false;
    /// The look-at offset after lift-off and at full speed.
    engine::Vec3 flightLookAtOffset{0, 2.5f, 0};

    /// The field of view the lens eases toward.
    float TargetFov() const { return targetFov; }
    /// Sets it; ignored once fuel is empty.
    void SetTargetFov(float value) {
        if (!isFuelEmpty) targetFov = value;
    }
    /// Places the garage shot (the view before lift-off).
    void SetPose(const engine::Vec3& position, const engine::Vec3& euler);

    /// Shakes at lift-off.
    void LiftOffShake() { SetShake(kLiftOffShake); }
    /// Shakes when the boost gauge fills.
    void BoostShake() { SetShake(kBoostShake); }
    /// Shakes at touchdown.
    void LandShake() { SetShake(kLandShake); }
    /// Plays the collect burst and shows the caption with `collectText`.
    void Collect(const std::string& collectText);

    void OnLiftOffHandler();
    void OnHeatMaxHandler();
    void OnHitGroundHandler() { DisableCamera(); }
    void OnPlanetZoomOutHandler();
    void OnRocketSpawnedHandler(RocketController* rocket);
    void OnBoostHandler(bool value);
    void OnRocketStartLandingHandler(Planet* planet, RocketController* rocket);
    /// After the landing the camera widens back to its default field of view.
    void OnRocketLandedPlanetHandler(RocketController* rocket, int planetIndex);
    void OnEngineRepairedHandler() { _isHeatMax = false; }
    void OnRocketReachedMaxSpeedHandler();
    void OnStopCameraFollowHandler();
    void OnStopCameraLookAtHandler();
    void OnStopCameraShakeHandler() { SetShake({0, 0}); }
    void OnFuelEmptyHandler() { isFuelEmpty = true; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetShake(Shake s);
    void DisableCamera();
    engine::Routine CameraUpdate();
    engine::TweenHandle _captionTween;
    Orrinth::Core::Subscriptions _subscriptions;
};
