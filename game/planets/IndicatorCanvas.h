#pragma once
// The canvas holding the flight pointers: shown only in the Ingame state, hidden once the rocket
// has landed, transparent while a popup is open, and faded out while the player drags a heat
// shield or fuel tank in the garage (faded back in when it is let go).
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "game/core/GameState.h"
#include "game/core/Subscriptions.h"

class RocketController;

class IndicatorCanvas : public engine::Component {
public:
    /// Seconds of the drag fade.
    static constexpr float kFadeSeconds = 0.25f;

    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void OnGameStateChangedHandler(Orrinth::Scripts::Managers::GameState state);
    void OnRocketLandedPlanetHandler(RocketController* rc, int planetIndex);
    void OnVisibilityIndicatorCanvasGroupHandler(bool visible);
    void OnAnyPopupOpenedHandler(bool open);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::TweenHandle _fade;
    Orrinth::Core::Subscriptions _subscriptions;
};
