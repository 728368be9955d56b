#pragma once
// Turns the player's hold into boost. After lift-off a press shows a round gauge under the
// finger that fills in 0.75 s (after a 0.2 s pop-in); when it is full boost switches on
// (OnBoost(true)) with a punch and a camera shake. Releasing switches boost off and drains the
// gauge from where it stood. The gauge keeps within the middle of the screen however far the
// finger goes, and it is switched off for good when the fuel runs out or the landing starts.
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

namespace InstanceManager {
class Managers;
}

class Planet;
class RocketController;

class BoostSliderController : public engine::Component {
public:
    /// Seconds of a fill from empty (after the pop-in delay) and of a drain from full.
    static constexpr float kFillSeconds = 0.75f;
    static constexpr float kDrainSeconds = 0.2f;
    static constexpr float kPopSeconds = 0.2f;
    /// The gauge sits this far (viewport units) above the finger, within these bounds.
    static constexpr float kAboveFinger = 0.035f;
    static constexpr float kMinX = 0.15f, kMaxX = 0.85f, kMinY = 0.1f, kMaxY = 0.7f;

    engine::RectTransform* boostSliderPanel = nullptr;
    engine::Canvas* boostSliderCanvas = nullptr;
    engine::Image* boostFillImage = nullptr;
    bool _isPressing = false;
    engine::Color _cachedFillColor = engine::Color::White();
    engine::TweenHandle _fillAmountTween, _scaleTween;
    float duration = 0;
    bool _isLifted = false;
    engine::CanvasGroup* canvasGroup = nullptr;
    bool _isBoostDisabled = false;
    engine::Vec3 viewportPos{0, 0, 0};
    engine::Vec2 clampedMousePos{0, 0};
    bool _isBoost = false;

    void OnPressedHandler(bool isPressed);
    void OnFuelEmptyHandler() { DisableBoost(); }
    void OnRocketStartLandingHandler(Planet*, RocketController*) { DisableBoost(); }
    void OnLiftOffHandler() { _isLifted = true; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    /// The level scene's managers, found once through the locator and kept while they live.
    InstanceManager::Managers* SceneManagers() const;
    mutable engine::Ref<InstanceManager::Managers> _level;
    float Fill() const;
    void SetFill(float v);
    void KillTweens();
    void ActivateBoost();
    void DeactivateBoost();
    void DisableBoost();
    engine::TweenHandle _colorTween;
    Orrinth::Core::Subscriptions _subscriptions;
};
