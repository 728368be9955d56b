#pragma once
// The fuel tank part: its capacity and fuel column follow its level. In a rocket slot it holds
// the flight's fuel, raises OnFuelEmpty when the fuel runs out and pulses red below a fifth of
// its capacity.
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Tween.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/rocket/RocketPart.h"

class FuelTankController : public RocketPart {
public:
    /// Below this fraction of capacity the tank pulses red.
    static constexpr float kLowFuelFraction = 0.2f;

    FuelTankController() { rocketPartType = RocketPartType::FuelTank; }

    ModuleDataSO* moduleDataSo = nullptr;  // null: the process's part data
    engine::SkinnedMeshRenderer* fuelMesh = nullptr;
    engine::MeshRenderer* highlightMesh = nullptr;
    float fuelCapacity = 0;
    float maxFuelBlendShape = 0;
    bool isLowFuelAnimationPlaying = false;
    engine::TweenHandle colorYoyo, fuelTankYoyo, fuelTankEmissionYoyo, emissionYoyo;
    engine::Color defaultGreenFuelColor{0.25f, 0.9f, 0.3f, 1};
    engine::Color defaultGreenFuelEmission{0.1f, 0.6f, 0.15f, 1};

    /// Fuel left; writing it outside a rocket slot does nothing. Every write at or below 0
    /// raises OnFuelEmpty.
    float CurrentFuel() const { return currentFuel; }
    void SetCurrentFuel(float value);

    void Initialize(int level) override;
    void InitOnRocket();
    void InitOnDesk();
    void UpdateVisual();
    void InitFromInspector() { Initialize(level); }

    /// Starts the low-fuel pulse (nothing when it already plays).
    void StartTween();
    /// Stops the pulse where it stands and restores the resting colours.
    void StopTween();
    /// Puts the level's own materials back on the tank and the fuel column.
    void ResetMaterialColors();

    void OnDisable() override { StopTween(); }
    void OnDestroy() override { StopTween(); }

private:
    const FuelTankSO& Data() const;
    float currentFuel = 0;
};
