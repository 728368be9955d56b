/*
 * Turns a part level into a mesh, materials and, in a rocket slot, a capacity with a full tank.
 * Initialize takes one of three paths: level 0 zeroes the fuel values, a rocket slot loads and
 * fills the tank, and any other slot dresses the part and returns it to its place.
 */
#include "game/garage/FuelTankController.h"

#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/garage/GarageLinks.h"

using Orrinth::Manager::EventManager;

const FuelTankSO& FuelTankController::Data() const {
    return (moduleDataSo ? *moduleDataSo : ModuleDataSO::Shared()).FuelTank(level);
}

void FuelTankController::Initialize(int newLevel) {
    // Stored before anything else because Data() looks the part up by this field.
    level = newLevel;
    if (level == 0) {
        fuelCapacity = 0;
        currentFuel = 0;
    } else if (CheckIsRocketSlot()) {
        InitOnRocket();
    } else {
        InitOnDesk();
    }
    LevelTextCanvasHandle();
}

void FuelTankController::UpdateVisual() {
    const FuelTankSO& d = Data();
    if (meshFilter) meshFilter->mesh = d.mesh;
    if (highlightMesh) highlightMesh->mesh = d.mesh;
}

void FuelTankController::InitOnRocket() {
    UpdateVisual();
    const FuelTankSO& d = Data();
    if (fuelMesh) {
        fuelMesh->SetSharedMaterials(d.fuelMaterials);
        fuelMesh->transform()->SetLocalPosition(d.fuelLocalPosition);
        fuelMesh->transform()->SetLocalScale(d.fuelLocalScale);
    }
    if (meshRenderer) meshRenderer->SetSharedMaterials(d.rocketMaterials);
    fuelCapacity =
        static_cast<float>(d.FuelCapacity) * GarageLinks::PowerMultiplier(RocketPartType::FuelTank);
    // Capacity and blend shape must both be set before SetCurrentFuel, which scales the column by
    // them.
    maxFuelBlendShape = d.MaxFuelBlendShape;
    SetCurrentFuel(fuelCapacity);
}

void FuelTankController::InitOnDesk() {
    UpdateVisual();
    if (meshRenderer) meshRenderer->SetSharedMaterials(Data().deskMaterials);
    ReturnSlot();
}

void FuelTankController::SetCurrentFuel(float value) {
    if (!CheckIsRocketSlot()) return;
    currentFuel = value;
    // An empty tank (capacity 0) shows an empty column instead of dividing by zero.
    float fraction = fuelCapacity > 0 ? currentFuel / fuelCapacity : 0.f;
    // With 30 of 120 left and a full weight of 80, the column's weight is 20.
    if (fuelMesh) fuelMesh->SetBlendShapeWeight(0, maxFuelBlendShape * fraction);
    if (currentFuel <= 0) EventManager::OnFuelEmpty.Raise();
}
