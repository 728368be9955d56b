/*
 * Gives the booster the mesh and materials of its level's data entry. Initialize stores the level
 * first because Data() looks the entry up by it.
 */
#include "game/garage/BoosterController.h"

const BoosterSO& BoosterController::Data() const {
    return (moduleDataSo ? *moduleDataSo : ModuleDataSO::Shared()).Booster(level);
}

void BoosterController::Initialize(int newLevel) {
    level = newLevel;
    // Level 0 sets no look and returns to no slot; only the level label is refreshed.
    if (level != 0) {
        if (CheckIsRocketSlot())
            InitOnRocket();
        else
            InitOnDesk();
    }
    LevelTextCanvasHandle();
}

void BoosterController::UpdateVisual() {
    const BoosterSO& d = Data();
    if (meshFilter) meshFilter->mesh = d.mesh;
    if (meshRenderer) meshRenderer->SetSharedMaterials(d.materials);
}

void BoosterController::InitOnRocket() {
    UpdateVisual();
}

void BoosterController::InitOnDesk() {
    UpdateVisual();
    ReturnSlot();
}
