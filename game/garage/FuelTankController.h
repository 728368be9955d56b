#pragma once
// The fuel tank part: its capacity and fuel column follow its level. (Flight behaviour such as
// the low-fuel pulse builds on this.)
#include "engine/SkinnedMeshRenderer.h"
#include "game/garage/ModuleDataSO.h"
#include "game/garage/RocketPart.h"

class FuelTankController : public RocketPart {
public:
    FuelTankController() { rocketPartType = RocketPartType::FuelTank; }

    ModuleDataSO* moduleDataSo = nullptr;  // null: the process's part data
    engine::SkinnedMeshRenderer* fuelMesh = nullptr;
    engine::MeshRenderer* highlightMesh = nullptr;
    float fuelCapacity = 0;
    float maxFuelBlendShape = 0;

    /// Fuel left; writing it outside a rocket slot does nothing.
    float CurrentFuel() const { return currentFuel; }
    void SetCurrentFuel(float value);

    void Initialize(int level) override;
    void InitOnRocket();
    void InitOnDesk();
    void UpdateVisual();
    void InitFromInspector() { Initialize(level); }

private:
    const FuelTankSO& Data() const;
    float currentFuel = 0;
};
