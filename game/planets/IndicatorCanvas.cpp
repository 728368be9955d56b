/*
 * Game events drive two separate switches: the canvas's enabled flag follows the game state and
 * the landing, while the group's alpha follows popups and drags. Either one can hide the pointers
 * without undoing the other. The single fade handle is shared, so whatever takes over the alpha
 * first stops the running fade.
 */
#include "game/planets/IndicatorCanvas.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

void IndicatorCanvas::Awake() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void IndicatorCanvas::OnEnable() {
    _subscriptions += EventManager::OnGameStateChanged.Subscribe(
        Bind<&IndicatorCanvas::OnGameStateChangedHandler>(this));
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&IndicatorCanvas::OnRocketLandedPlanetHandler>(this));
    _subscriptions += EventManager::OnVisibilityIndicatorCanvasGroup.Subscribe(
        Bind<&IndicatorCanvas::OnVisibilityIndicatorCanvasGroupHandler>(this));
    _subscriptions += EventManager::OnAnyPopupOpened.Subscribe(
        Bind<&IndicatorCanvas::OnAnyPopupOpenedHandler>(this));
}

void IndicatorCanvas::OnDisable() {
    _subscriptions.Release();
    if (_fade) _fade->Kill();
}

void IndicatorCanvas::Start() {
    if (canvas) canvas->SetEnabled(true);
}

void IndicatorCanvas::OnGameStateChangedHandler(GameState state) {
    // A landing switches the canvas off, and the next change to Ingame switches it on again.
    if (canvas) canvas->SetEnabled(state == GameState::Ingame);
}

void IndicatorCanvas::OnRocketLandedPlanetHandler(RocketController*, int) {
    if (canvas) canvas->SetEnabled(false);
}

void IndicatorCanvas::OnAnyPopupOpenedHandler(bool open) {
    // A fade left running would overwrite the alpha set here on its next step.
    if (_fade) _fade->Kill();
    if (canvasGroup) canvasGroup->alpha = open ? 0.f : 1.f;
}

void IndicatorCanvas::OnVisibilityIndicatorCanvasGroupHandler(bool visible) {
    if (!canvasGroup) return;
    // Already opaque, so a fade in from 0 would only make the pointers blink.
    if (visible && canvasGroup->alpha >= 1.f) return;
    if (_fade) _fade->Kill();
    engine::CanvasGroup* group = canvasGroup;
    // The fade runs the whole range from its fixed start, not from the current alpha.
    _fade = engine::Tweens::ToValue<float>(visible ? 0.f : 1.f, visible ? 1.f : 0.f, kFadeSeconds,
                                           [group](float a) { group->alpha = a; })
                ->SetEase(engine::Ease::Linear)
                ->SetLink(this);
}
