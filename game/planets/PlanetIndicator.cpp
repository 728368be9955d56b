/*
 * Guides the player to the target planet with an arrow, a distance label and a green or red course
 * signal. The rocket's spawn supplies the target and the starting distance, and until both rocket
 * and target exist the per-frame work is skipped. Each frame then measures the way to the target,
 * loosens the aim needed as it shrinks, and judges the course: by the rocket's tilt at first, by
 * its nose direction from three seconds after lift-off. While that later check holds, the target
 * is drawn sideways toward the rocket. A separate delayed call announces the next planet once per
 * planet reached.
 */
#include "game/planets/PlanetIndicator.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/flight/Planet.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/SceneLookup.h"

using engine::Vec3;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

PlanetManager* Planets() {
    auto* m = SceneLookup::Level();
    return m ? m->planetManager : nullptr;
}

}  // namespace

void PlanetIndicator::Awake() {
    if (engine::Transform* parent = transform()->parent())
        _animator = parent->gameObject()->GetComponent<engine::Animator>();
    // Unscaled time lets the banner come up even while the game's time scale is zero.
    _bannerCall = engine::Tweens::DelayedCall(
                      2.f, [this] { ShowNextPlanet(); },
                      /*ignoreTimeScale=*/true)
                      ->SetLink(this);
    if (planetIcon) {
        engine::Transform* icon = planetIcon->transform();
        // Both icon loops are endless and not linked to this component, so OnDestroy has to kill
        // them.
        _pingPongRotTween = engine::DOLocalRotate(icon, Vec3(0, 0, 15), 1.f)
                                ->SetEase(engine::Ease::Linear)
                                ->SetLoops(-1, engine::LoopType::Yoyo);
        _pingPongScaleTween = engine::DOScale(icon, 1.1f, 0.5f)
                                  ->SetEase(engine::Ease::Linear)
                                  ->SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void PlanetIndicator::OnEnable() {
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&PlanetIndicator::OnRocketSpawnedHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&PlanetIndicator::OnRocketStartLandingHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&PlanetIndicator::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnGameSucceeded.Subscribe(
        Bind<&PlanetIndicator::OnGameSucceededHandler>(this));
}

void PlanetIndicator::OnDisable() {
    _subscriptions.Release();
}

void PlanetIndicator::OnDestroy() {
    for (engine::TweenHandle* t :
         {&_pingPongRotTween, &_pingPongScaleTween, &_punchAnim, &_bannerCall, &_courseCall})
        if (*t) (*t)->Kill();
}

void PlanetIndicator::Start() {
    PlanetManager* planets = Planets();
    if (planetIcon && planets)
        planetIcon->sprite = planets->Data(planets->GetTargetPlanetIndex()).iconSprite;
}

void PlanetIndicator::ShowNextPlanet() {
    PlanetManager* planets = Planets();
    if (!planets) return;
    const int c = planets->GetCurrentPlanetIndex();
    // The banner names planet c + 1, so only indices 1 to 4 go on: at 4 it reads the data of
    // planet 5.
    if (c < 1 || c > 4) return;
    const auto key = SaveManager::is_first_landed_to_planet_ + c;
    if (SaveManager::HasKey(key)) return;
    if (nextPlanetText)
        nextPlanetText->text =
            Strings::Format("planet.next", {Strings::Get(planets->Data(c + 1).name)});
    // On planet 1 the text is filled in and the key stored, but the animation is not played.
    if (c != 1 && _animator) _animator->Play("PlanetIndicatorActive");
    SaveManager::SetInt(key, 1);
}

void PlanetIndicator::OnRocketSpawnedHandler(RocketController* rocket) {
    _rocketController = rocket;
    PlanetManager* planets = Planets();
    _targetPlanetTransform = planets ? planets->targetPlanetParent : nullptr;
    targetPlanet = planets ? planets->TargetPlanet() : nullptr;
    _triggerRadius = planets ? planets->Data(planets->GetTargetPlanetIndex()).triggerRadius : 0.f;
    // This distance is the baseline for the aim tolerance, so it is measured once, at spawn.
    if (rocket && _targetPlanetTransform)
        firstDistance =
            glm::length(_targetPlanetTransform->position() - rocket->transform()->position());
    isRocketSpawned = rocket != nullptr && _targetPlanetTransform != nullptr;
}

void PlanetIndicator::OnLiftOffHandler() {
    // A repeated lift-off restarts the three seconds instead of leaving two calls pending.
    if (_courseCall) _courseCall->Kill();
    _courseCall = engine::Tweens::DelayedCall(
                      3.f, [this] { _rocketEnteredOnCourse = true; },
                      /*ignoreTimeScale=*/true)
                      ->SetLink(this);
}

void PlanetIndicator::OnRocketStartLandingHandler(Planet*, RocketController*) {
    rocketTriggeredPlanet = true;
    isGameFinish = true;
}

void PlanetIndicator::OnGameSucceededHandler() {
    isGameFinish = true;
}

void PlanetIndicator::WriteDistance() {
    if (!distanceTxt) return;
    char digits[24];
    // Rounding down comes before the scaling, so the label moves in steps of five: 12.7 units give
    // 12, shown as 60m.
    const long long shown = static_cast<long long>(std::floor(distance)) * 5;
    const auto res = std::to_chars(digits, digits + sizeof digits, shown);
    _distanceBuffer.clear();
    _distanceBuffer.append(digits, res.ptr);
    _distanceBuffer.push_back('m');
    if (distanceTxt->text != _distanceBuffer) distanceTxt->text = _distanceBuffer;
}

void PlanetIndicator::Update() {
    if (!isRocketSpawned || !_rocketController || !_targetPlanetTransform) return;
    // The planet may not have been available when the rocket spawned, so it is asked for again
    // until found.
    if (!targetPlanet)
        if (PlanetManager* planets = Planets()) targetPlanet = planets->TargetPlanet();

    engine::Transform* rocket = _rocketController->transform();
    rocketPosition = rocket->position();
    targetPlanetPosition = _targetPlanetTransform->position();
    const Vec3 toTarget = targetPlanetPosition - rocketPosition;
    distance = glm::length(toTarget);
    directionToTarget = distance > 1e-6f ? toTarget / distance : Vec3(0, 1, 0);
    angle = std::atan2(directionToTarget.y, directionToTarget.x) * engine::kRad2Deg;
    // A target straight above has an angle of 90 and leaves the arrow unrotated; one to the right
    // has 0 and turns it by -90.
    if (indicatorImage) indicatorImage->transform()->SetLocalEulerAngles(Vec3(0, 0, angle - 90));
    WriteDistance();

    // Progress is 0 at the spawn distance and 1 at the target: from 100 units, 25 left give 0.75,
    // which puts the tolerance three quarters of the way from its maximum to its minimum. Flying
    // farther off than the start makes it negative, hence the clamp.
    alpha = firstDistance > 1e-6f ? 1 - distance / firstDistance : 1.f;
    const float t = std::clamp(alpha, 0.f, 1.f);
    dotTolerance = maxDotTolerance + (minDotTolerance - maxDotTolerance) * t;

    if (!zoomOutTriggered && distance < TriggerRadius()) {
        zoomOutTriggered = true;
        EventManager::OnPlanetZoomOut.Raise();
    }

    // The flag still holds the previous frame's verdict here, as the course is judged further
    // down.
    if (isCorrect && !isGameFinish) {
        pos = targetPlanetPosition;
        targetPosX = rocketPosition.x;
        const Vec3 goal(targetPosX, pos.y, pos.z);
        // Each frame closes this share of the sideways gap, about 1% for a frame of 0.0135 s. The
        // clamp keeps a very long frame from overshooting the rocket's x.
        const float f = std::clamp(engine::Time::deltaTime() / 1.35f, 0.f, 1.f);
        _targetPlanetTransform->SetPosition(pos + (goal - pos) * f);
    }

    if (_rocketEnteredOnCourse) {
        const Vec3 planetPos = targetPlanet ? targetPlanet->transform()->position()
                                            : _targetPlanetTransform->position();
        const Vec3 d = planetPos - rocketPosition;
        const float len = glm::length(d);
        dir = len > 1e-6f ? d / len : Vec3(0, 1, 0);
        // With both directions of unit length this is the cosine of the angle between nose and
        // planet, so 1 means a perfect aim.
        dot = glm::dot(dir, rocket->up());
        if (dot > dotTolerance) {
            isCorrect = true;
            Punch();
            SetColor(kGreen);
            return;
        }
        isCorrect = false;
    } else if (std::abs(_rocketController->angle) <= 4) {
        Punch();
        SetColor(kGreen);
        return;
    }
    StopPunch();
    SetColor(kRed);
}

void PlanetIndicator::Punch() {
    // Called every green frame, but the flag stays set until StopPunch, so each green spell
    // punches the arrow once.
    if (_punchAnimStart || !indicatorImage) return;
    _punchAnimStart = true;
    _punchAnim = engine::DOPunchScale(indicatorImage->transform(), Vec3(0.15f), 0.25f, 20, 1);
}

void PlanetIndicator::StopPunch() {
    if (!_punchAnimStart) return;
    _punchAnimStart = false;
    // Completing the punch puts the arrow back at its resting scale.
    if (_punchAnim) _punchAnim->Kill(/*complete=*/true);
    _punchAnim = nullptr;
}

void PlanetIndicator::SetColor(const engine::Color& color) {
    if (!indicatorImage) return;
    // Once the landing has begun the arrow stays green, whatever colour the course check asks for.
    indicatorImage->color = rocketTriggeredPlanet ? kGreen : color;
}
