#pragma once
// The high-temperature warning: shown while the heat shield sits at its maximum. In the
// tutorial it moves the hold lesson on to "release" and back.
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "game/core/Subscriptions.h"

class Planet;
class RocketController;

class HeatAlert : public engine::Component {
public:
    engine::Canvas* highTemperatureCanvas = nullptr;
    engine::Image* bg = nullptr;

    void OnHeatAlertHandler(bool isActive, float fraction);
    void OnGameSucceededHandler() { Show(false); }
    void OnPlanetZoomOutHandler() { Show(false); }
    void OnRocketStartLandingHandler(Planet*, RocketController*) { Show(false); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool on);
    Orrinth::Core::Subscriptions _subscriptions;
};
