#pragma once
// Speed lines streaming past the rocket while boost is held (not while overheated). They go
// for good when the powered flight ends (fuel empty, landing, planet zoom-out).
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "game/core/Subscriptions.h"

class Planet;
class RocketController;

class SpeedTrailController : public engine::Component {
public:
    engine::ParticleSystem* particle = nullptr;
    bool isHeatMax = false;

    void OnBoostHandler(bool value);
    void OnFuelEmptyHandler() { Deactivate(); }
    void OnHeatMaxHandler();
    void OnRocketStartLandingHandler(Planet*, RocketController*) { Deactivate(); }
    void OnPlanetZoomOutHandler() { Deactivate(); }
    void OnEngineRepairedHandler();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Deactivate();
    Orrinth::Core::Subscriptions _subscriptions;
};
