#pragma once
// The heat shield part (the rocket's nose): the heat it can take follows its level. In a
// rocket slot heat rises while boost is held and falls five times faster when it is released;
// held at the maximum past a grace time, the shield overheats the engine (OnHeatMax).
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "game/core/Subscriptions.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/rocket/RocketPart.h"

class Planet;
class RocketController;

class HeatShieldController : public RocketPart {
public:
    HeatShieldController() { rocketPartType = RocketPartType::HeatShield; }

    float maxHeat = 0;
    /// Seconds the heat may stay at its maximum before the engine overheats.
    float maxHeatTime = 2;
    ModuleDataSO* moduleDataSo = nullptr;  // null: the process's part data
    float initialMaxHeatTime = 2;
    float currentHeat = 0;
    float heatPercent = 0;
    engine::Color burnColor{1, 0, 0.05f, 0};
    engine::MeshRenderer* burnEffectMR = nullptr;        // burn overlay (two materials)
    engine::MeshRenderer* burnEffectMrFilter = nullptr;  // its mesh holder
    engine::MeshRenderer* highlightMeshFilter = nullptr;
    engine::ParticleSystem* speedParticle = nullptr;  // the heat particle at the nose tip
    /// The parachute's visual, placed above the nose at set-up; may be absent.
    engine::MeshRenderer* parachute = nullptr;
    engine::RoutineHandle decreaseRoutine, increaseRoutine;
    bool _isGameFinished = false;
    bool isHeatMax = false;

    void Initialize(int level) override;
    void InitOnRocket();
    void InitOnDesk();
    void UpdateVisual();
    void InitFromInspector() { Initialize(level); }

    /// At the maximum: counts the grace down (OnHeatAlert each frame), then raises OnHeatMax
    /// once. Below it: ResetAlert.
    void CheckHeatMax();
    /// Raises OnHeatAlert(false, 0) and restores the grace time.
    void ResetAlert();
    /// Tints the burn overlay by the heat.
    void ChangeHeadHeatMaterial();
    /// Raises OnHeatReset and stops the heat particle.
    void ResetIdicator();
    /// Stops the heat particle (rocket slot only).
    void StopHeatParticle();

    void OnEngineHandler(bool isEngineOn);
    void OnBoostHandler(bool isPressing);
    void OnFuelEmptyHandler() { _isGameFinished = true; }
    void OnGameSucceededHandler();
    void OnRocketStartLandingHandler(Planet* planet, RocketController* rocketController);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    const HeatShieldSO& Data() const;
    engine::Routine IncreaseHeat();
    engine::Routine DecreaseHeat();
    void PlaceAboveNose();
    Orrinth::Core::Subscriptions _subscriptions;
};
