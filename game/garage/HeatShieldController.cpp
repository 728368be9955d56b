/*
 * Derives a shield's look and heat limit from its level: Initialize stores the level, which Data()
 * then looks up, and either zeroes the limit, loads it scaled by the power multiplier in a rocket
 * slot, or just dresses the part and returns it to its desk place.
 */
#include "game/garage/HeatShieldController.h"

#include "game/garage/GarageLinks.h"

const HeatShieldSO& HeatShieldController::Data() const {
    return (moduleDataSo ? *moduleDataSo : ModuleDataSO::Shared()).HeatShield(level);
}

void HeatShieldController::Initialize(int newLevel) {
    level = newLevel;
    if (level == 0) {
        maxHeat = 0;
    } else if (CheckIsRocketSlot()) {
        InitOnRocket();
    } else {
        InitOnDesk();
    }
    LevelTextCanvasHandle();
}

void HeatShieldController::UpdateVisual() {
    const HeatShieldSO& d = Data();
    if (meshFilter) meshFilter->mesh = d.mesh;
    if (meshRenderer) meshRenderer->SetSharedMaterials(d.materials);
}

void HeatShieldController::InitOnRocket() {
    UpdateVisual();
    maxHeat = Data().maxHeat * GarageLinks::PowerMultiplier(RocketPartType::HeatShield);
}

void HeatShieldController::InitOnDesk() {
    UpdateVisual();
    ReturnSlot();
}
