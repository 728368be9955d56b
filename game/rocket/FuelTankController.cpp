/*
 * Keeps a tank's fuel amount and shows it as a column and a low-fuel pulse. Initialize sets the
 * look for the level, and in a rocket slot also computes the capacity and fills the tank. From
 * then on SetCurrentFuel is the one path for changes: it reshapes the column, starts or stops the
 * pulse and reports an empty tank. The pulse tweens colours on the renderers' materials, and
 * stopping it puts the level's materials back.
 */
#include "game/rocket/FuelTankController.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/rocket/GarageLinks.h"

using Orrinth::Manager::EventManager;

const FuelTankSO& FuelTankController::Data() const {
    return (moduleDataSo ? *moduleDataSo : ModuleDataSO::Shared()).FuelTank(level);
}

void FuelTankController::Initialize(int newLevel) {
    level = newLevel;
    // Level 0 has no data to look up. The fields are zeroed directly, not through SetCurrentFuel,
    // so no OnFuelEmpty is raised.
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
    // Data capacity times the blueprint multiplier: 100 at 1.5 gives 150.
    fuelCapacity =
        static_cast<float>(d.FuelCapacity) * GarageLinks::PowerMultiplier(RocketPartType::FuelTank);
    maxFuelBlendShape = d.MaxFuelBlendShape;
    // Comes last, because it divides by fuelCapacity and scales by maxFuelBlendShape, both set
    // just above.
    SetCurrentFuel(fuelCapacity);
}

void FuelTankController::InitOnDesk() {
    UpdateVisual();
    if (meshRenderer) meshRenderer->SetSharedMaterials(Data().deskMaterials);
    ReturnSlot();
}

// With capacity 100 and a full blend shape of 100, a value of 15 gives fraction 0.15: weight 15
// and the pulse on. A later 30 gives 0.3 and turns the pulse off. The value is stored without
// clamping.
void FuelTankController::SetCurrentFuel(float value) {
    if (!CheckIsRocketSlot()) return;
    currentFuel = value;
    // An empty tank (capacity 0) shows an empty column instead of dividing by zero.
    float fraction = fuelCapacity > 0 ? currentFuel / fuelCapacity : 0.f;
    if (fuelMesh) fuelMesh->SetBlendShapeWeight(0, maxFuelBlendShape * fraction);
    if (fraction < kLowFuelFraction)
        StartTween();
    else
        StopTween();
    if (currentFuel <= 0) EventManager::OnFuelEmpty.Raise();
}

namespace {

// The material that pulses: slot `index` when the renderer has it, else its last one (the
// generated parts carry fewer material slots than the designers' models).
std::shared_ptr<engine::Material> PulseMaterial(engine::MeshRenderer* r, int index) {
    if (!r || r->materialCount() == 0) return nullptr;
    // Asking for slot 2 of a renderer with one material gives slot 0.
    return r->material(std::min(index, r->materialCount() - 1));
}

// Fades to the colour in 0.5 seconds and back in another 0.5, without end, until killed or until
// the linked object goes. A missing material gives an empty handle, which StopTween skips.
engine::TweenHandle PulseColor(const std::shared_ptr<engine::Material>& m,
                               const std::string& property, const engine::Color& to,
                               const engine::Lifetime* link) {
    if (!m) return nullptr;
    return engine::Tweens::To<engine::Color>(
               [m, property] { return m->GetColor(property); },
               [m, property](engine::Color c) { m->SetColor(property, c); }, to, 0.5f)
        ->SetEase(engine::Ease::InOutSine)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetLink(link);
}

}  // namespace

void FuelTankController::StartTween() {
    // SetCurrentFuel calls this on every low write. Without the guard each call would add four
    // tweens and lose the handles of the earlier ones.
    if (isLowFuelAnimationPlaying) return;
    isLowFuelAnimationPlaying = true;
    const engine::Color red{1, 0, 0, 1};
    const engine::Color hot{10, 0, 0, 10};
    auto tank = PulseMaterial(meshRenderer, 2);
    auto fuel = PulseMaterial(fuelMesh, 1);
    fuelTankYoyo = PulseColor(tank, engine::Material::kBaseColor, red, this);
    fuelTankEmissionYoyo = PulseColor(tank, engine::Material::kEmissionColor, hot, this);
    colorYoyo = PulseColor(fuel, engine::Material::kBaseColor, red, this);
    emissionYoyo = PulseColor(fuel, engine::Material::kFlatRimColor, hot, this);
}

void FuelTankController::StopTween() {
    // Also makes repeated calls harmless, as when OnDisable and OnDestroy both come here.
    if (!isLowFuelAnimationPlaying) return;
    isLowFuelAnimationPlaying = false;
    for (engine::TweenHandle* t :
         {&fuelTankYoyo, &fuelTankEmissionYoyo, &colorYoyo, &emissionYoyo}) {
        if (*t) (*t)->Kill(false);
        t->reset();
    }
    // Needed because the killed tweens leave the colours at some point between resting and red.
    ResetMaterialColors();
}

// Uses the rocket materials, not the desk ones, since SetCurrentFuel starts the pulse only in a
// rocket slot.
void FuelTankController::ResetMaterialColors() {
    // Dropping the pulsed copies for the level's shared materials brings back the resting look.
    if (level == 0) return;
    const FuelTankSO& d = Data();
    if (meshRenderer) meshRenderer->SetSharedMaterials(d.rocketMaterials);
    if (fuelMesh) fuelMesh->SetSharedMaterials(d.fuelMaterials);
}
