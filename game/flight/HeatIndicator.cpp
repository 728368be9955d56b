/*
 * Draws the heat gauge from OnHeatChanged events, each of which sets fade, fill, colour and label
 * in one pass. OnHeatReset empties the gauge but leaves its fade and colour alone. Success or
 * landing deactivates the whole object.
 */
#include "game/flight/HeatIndicator.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void HeatIndicator::OnEnable() {
    _subscriptions +=
        EventManager::OnHeatChanged.Subscribe(Bind<&HeatIndicator::OnHeatChangedHandler>(this));
    _subscriptions +=
        EventManager::OnHeatReset.Subscribe(Bind<&HeatIndicator::OnHeatResetHandler>(this));
    _subscriptions +=
        EventManager::OnGameSucceeded.Subscribe(Bind<&HeatIndicator::OnGameSucceededHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&HeatIndicator::OnRocketStartLandingHandler>(this));
}

void HeatIndicator::OnDisable() {
    _subscriptions.Release();
}

// Level 2 at half heat gives (1000 + 2 x 500) x 0.5 = 1000°C; fractions of a degree round up.
std::string HeatIndicator::HeatLabel(float heatPercent, int level, int boostHeatBorder) {
    // In double, so a high level cannot overflow the degrees before the ceiling.
    const double degrees = std::ceil((static_cast<double>(boostHeatBorder) + level * 500.0) *
                                     static_cast<double>(heatPercent));
    return std::to_string(static_cast<long long>(degrees)) + "°C";
}

void HeatIndicator::ResetGauge() {
    if (heatFill) heatFill->SetFillAmount(0);
    if (heat) {
        heat->text.clear();
        if (auto* rt = heat->rectTransform()) rt->SetAnchoredPosition(engine::Vec2(kLabelX, 0));
    }
}

void HeatIndicator::Deactivate() {
    gameObject()->SetActive(false);
}

void HeatIndicator::OnHeatChangedHandler(float heatPercent, int level, bool isIncreasing) {
    // Runs before the early return below, so the fade also follows low heat: 0.1 gives half alpha,
    // 0.2 and above full.
    if (canvasGroup) canvasGroup->alpha = engine::Clamp01(heatPercent * 5);
    // Below a tenth the gauge is kept empty, without a label.
    if (heatPercent < 0.1f) {
        ResetGauge();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (heatFill) {
        // The blend is per frame. At 60 frames a second and half heat, warming moves about 3% of
        // the way each frame and cooling about 33%, so the hot colour builds slowly and clears
        // fast.
        heatFill->color = isIncreasing
                              ? engine::Lerp(heatFill->color, heatColor, dt * heatPercent * 4)
                              : engine::Lerp(heatFill->color, _defaultColor, dt * 20);
        heatFill->SetFillAmount(heatPercent);
    }
    if (heat) {
        heat->text = HeatLabel(heatPercent, level, _boostHeatBorder);
        // Half heat lifts the label 500 pixels.
        if (auto* rt = heat->rectTransform())
            rt->SetAnchoredPosition(engine::Vec2(kLabelX, heatPercent * kLabelRise));
    }
}
