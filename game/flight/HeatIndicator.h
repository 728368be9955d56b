#pragma once
// The heat shield's thermometer: it fades in as the heat rises (fully visible from a fifth of
// the maximum), fills with the heat, warms its colour toward the hot colour, and a temperature
// label rides up beside the fill. A shield of level L reads 1000 + 500 x L degrees at full heat.
#include <string>

#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "game/core/Subscriptions.h"

class Planet;
class RocketController;

class HeatIndicator : public engine::Component {
public:
    /// Reference pixels the label climbs over the full heat range.
    static constexpr float kLabelRise = 1000;
    static constexpr float kLabelX = -150;

    engine::Image* heatBg = nullptr;
    engine::Image* heatFill = nullptr;
    engine::Text* heat = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Color heatColor{1, 0.2f, 0.1f, 1};
    int _boostHeatBorder = 1000;
    engine::Color _defaultColor = engine::Color::White();

    /// The label text at a heat fraction for a shield level.
    static std::string HeatLabel(float heatPercent, int level, int boostHeatBorder = 1000);

    void OnHeatChangedHandler(float heatPercent, int level, bool isIncreasing);
    void OnHeatResetHandler() { ResetGauge(); }
    void OnGameSucceededHandler() { Deactivate(); }
    void OnRocketStartLandingHandler(Planet*, RocketController*) { Deactivate(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ResetGauge();
    void Deactivate();
    Orrinth::Core::Subscriptions _subscriptions;
};
