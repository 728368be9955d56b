#pragma once
// A plain on/off boost control: holding the button boosts, letting go stops. It shows from
// lift-off until the powered flight ends (fuel empty or landing start).
#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "game/core/Subscriptions.h"

class Planet;
class RocketController;

class BoostButton : public engine::Component, public engine::PointerHandler {
public:
    bool isBoost = false;
    /// What shows and hides with the flight (its own object when unset).
    engine::GameObject* visual = nullptr;

    /// Raises OnBoost(true) unless boost is already on.
    void Boost();
    /// Raises OnBoost(false) when boost is on.
    void ReleaseBoost();

    void OnPointerDown(const engine::PointerEventData&) override { Boost(); }
    void OnPointerUp(const engine::PointerEventData&) override { ReleaseBoost(); }

    void OnLiftOffHandler();
    void OnFuelEmptyHandler() { Hide(); }
    void OnRocketStartLandingHandler(Planet*, RocketController*) { Hide(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Hide();
    Orrinth::Core::Subscriptions _subscriptions;
};
