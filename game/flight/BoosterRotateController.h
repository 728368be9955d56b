/*
 * Holds one flag as the gate for Update: lift-off opens it, fuel empty or the start of landing
 * closes it.
 */
#pragma once
// Leans a booster's visual against the player's steering while the rocket climbs.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"

class RocketInput;
class Planet;
class RocketController;

class BoosterRotateController : public engine::Component {
public:
    bool _isSwerveAllowed = false;
    // Taken from the managers in Start; Update accepts null and then steers toward upright.
    RocketInput* _input = nullptr;

    void OnLiftOffHandler() { _isSwerveAllowed = true; }
    void OnFuelEmptyHandler() { _isSwerveAllowed = false; }
    void OnRocketStartLandingHandler(Planet*, RocketController*) { _isSwerveAllowed = false; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
