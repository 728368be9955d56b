/*
 * Makes boost wait for a gauge to fill while the player holds. OnPressedHandler starts a fill
 * tween on a press and a drain tween on a release; ActivateBoost runs when the fill completes,
 * DeactivateBoost at the moment of release. Both tweens read and write the image's own fill
 * amount, so a press or release midway carries on from the level shown. Update only moves the
 * panel with the finger, and DisableBoost ends input for the flight.
 */
#include "game/flight/BoostSliderController.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/CameraController.h"

using engine::Vec2;
using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void BoostSliderController::OnEnable() {
    _subscriptions +=
        EventManager::OnPressed.Subscribe(Bind<&BoostSliderController::OnPressedHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&BoostSliderController::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&BoostSliderController::OnRocketStartLandingHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&BoostSliderController::OnLiftOffHandler>(this));
}

void BoostSliderController::OnDisable() {
    _subscriptions.Release();
    KillTweens();
    if (_colorTween) _colorTween->Kill();
}

void BoostSliderController::Start() {
    // Empty, hidden and scaled to nothing, so the first press can pop the panel in from zero.
    SetFill(0);
    if (boostSliderCanvas) boostSliderCanvas->SetEnabled(false);
    if (boostSliderPanel) boostSliderPanel->transform()->SetLocalScale(Vec3(0));
    // Kept because the flash in ActivateBoost changes the image's colour and needs the original to
    // return to.
    if (boostFillImage) _cachedFillColor = boostFillImage->color;
}

float BoostSliderController::Fill() const {
    return boostFillImage ? boostFillImage->fillAmount() : 0.f;
}

void BoostSliderController::SetFill(float v) {
    if (boostFillImage) boostFillImage->SetFillAmount(v);
}

// Stops the fill and scale tweens but leaves the colour flash to run out by itself; OnDisable
// stops that one separately.
void BoostSliderController::KillTweens() {
    if (_fillAmountTween) _fillAmountTween->Kill();
    if (_scaleTween) _scaleTween->Kill();
    _fillAmountTween = {};
    _scaleTween = {};
}

void BoostSliderController::OnPressedHandler(bool isPressed) {
    if (_isBoostDisabled) {
        KillTweens();
        return;
    }
    // Recorded even before lift-off. A press held through lift-off still starts no fill, as
    // OnLiftOffHandler only sets a flag; the player has to press again.
    _isPressing = isPressed;
    KillTweens();
    engine::Transform* panel = boostSliderPanel ? boostSliderPanel->transform() : nullptr;
    if (isPressed && _isLifted) {
        if (boostSliderCanvas) boostSliderCanvas->SetEnabled(true);
        if (panel) _scaleTween = engine::DOScale(panel, 1.f, kPopSeconds);
        // Time in proportion to what is missing keeps the speed constant: from 0.4 the fill takes
        // 0.6 * 0.75 = 0.45 s, after the pop-in delay.
        duration = (1 - Fill()) * kFillSeconds;
        _fillAmountTween = engine::Tweens::To<float>([this] { return Fill(); },
                                                     [this](float v) { SetFill(v); }, 1.f, duration)
                               ->SetEase(engine::Ease::Linear)
                               ->SetDelay(kPopSeconds)
                               ->SetLink(this)
                               ->OnComplete([this] { ActivateBoost(); });
        return;
    }
    // Boost ends at once on release, not when the gauge is empty. The call does nothing if the
    // gauge never filled.
    DeactivateBoost();
    // From 0.4 the drain takes 0.4 * 0.2 = 0.08 s.
    duration = Fill() * kDrainSeconds;
    _fillAmountTween = engine::Tweens::To<float>([this] { return Fill(); },
                                                 [this](float v) { SetFill(v); }, 0.f, duration)
                           ->SetEase(engine::Ease::Linear)
                           ->SetLink(this)
                           ->OnComplete([this, panel] {
                               if (!panel) return;
                               // Shrinks once the drain is done and hides the canvas last. Kept in
                               // _scaleTween so that a new press can kill it; otherwise the canvas
                               // would be switched off under the finger.
                               _scaleTween =
                                   engine::DOScale(panel, 0.f, kPopSeconds)->OnComplete([this] {
                                       if (boostSliderCanvas) boostSliderCanvas->SetEnabled(false);
                                   });
                           });
}

void BoostSliderController::ActivateBoost() {
    if (boostSliderPanel) {
        engine::Transform* panel = boostSliderPanel->transform();
        if (_scaleTween) _scaleTween->Kill();
        // The punch needs full size to start from. With a gauge that is already full the fill has
        // no length and completes just as the pop-in ends, so the scale may not have reached 1
        // yet.
        panel->SetLocalScale(Vec3(1));
        _scaleTween = engine::DOPunchScale(panel, Vec3(0.3f), 0.2f, 10, 1.f);
    }
    if (boostFillImage) {
        if (_colorTween) _colorTween->Kill();
        engine::Image* fill = boostFillImage;
        auto get = [fill] { return fill->color; };
        auto set = [fill](engine::Color c) { fill->color = c; };
        // Flashes to white and back in 0.2 s. Ending on the cached colour, not the current one,
        // restores the right colour even if an earlier flash was cut short.
        _colorTween =
            engine::Tweens::Sequence()
                ->Append(engine::Tweens::To<engine::Color>(get, set, engine::Color::White(), 0.1f))
                ->Append(engine::Tweens::To<engine::Color>(get, set, _cachedFillColor, 0.1f))
                ->SetLink(this);
    }
    if (auto* m = SceneManagers(); m && m->cameraController) m->cameraController->BoostShake();
    // Listeners hear of a change of state only, so a repeated call plays the effects again without
    // a second event.
    if (!_isBoost) {
        _isBoost = true;
        EventManager::OnBoost.Raise(true);
    }
}

void BoostSliderController::DeactivateBoost() {
    if (!_isBoost) return;
    _isBoost = false;
    EventManager::OnBoost.Raise(false);
}

void BoostSliderController::DisableBoost() {
    // Nothing in this class clears the flag, so later presses stop at the early return in
    // OnPressedHandler and Update no longer moves the panel.
    _isBoostDisabled = true;
    // A fill still running would switch boost on after the powered flight has ended.
    KillTweens();
    if (boostSliderCanvas) boostSliderCanvas->SetEnabled(false);
    if (canvasGroup) canvasGroup->alpha = 0;
}

void BoostSliderController::Update() {
    if (!_isPressing || _isBoostDisabled || !boostSliderPanel) return;
    engine::Camera* cam = nullptr;
    // The flight camera comes first, the main camera is the fallback; with neither, the panel
    // stays where it is.
    if (auto* m = SceneManagers(); m && m->cameraController) cam = m->cameraController->cam;
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    viewportPos = cam->ScreenToViewportPoint(Vec3(engine::Input::mousePosition(), 0));
    viewportPos.y += kAboveFinger;
    // A finger at (0.95, 0.72) is raised to y 0.755 and then clamped, which puts the gauge at
    // (0.85, 0.7).
    clampedMousePos =
        Vec2(std::clamp(viewportPos.x, kMinX, kMaxX), std::clamp(viewportPos.y, kMinY, kMaxY));
    const Vec3 screen = cam->ViewportToScreenPoint(Vec3(clampedMousePos, 0));
    boostSliderPanel->SetScreenPosition(Vec2(screen));
}

InstanceManager::Managers* BoostSliderController::SceneManagers() const {
    if (!_level) _level = InstanceManager::Managers::instance;
    return _level.get();
}
