#include "game/content/GarageScene.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Text.h"
#include "game/content/DeskLayout.h"
#include "game/content/GameAssets.h"
#include "game/content/Layers.h"
#include "game/core/Managers.h"
#include "game/economy/EconomyData.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"
#include "game/garage/SellSlot.h"
#include "game/garage/SlotHighlight.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotStar.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/HeatShieldController.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/ui/Palette.h"
#include "render/mesh/MeshLibrary.h"

using namespace engine;

namespace {

// The garage's meshes come from the game's procedural mesh library by id.
std::shared_ptr<Mesh> GarageMesh(const std::string& id) {
    return render::MeshLibrary::Get(id);
}

MeshRenderer* AddRenderer(GameObject* go, const std::string& meshId) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = GarageMesh(meshId);
    return r;
}

BoxCollider* AddBox(GameObject* go, const Vec3& center, const Vec3& size) {
    auto* c = go->AddComponent<BoxCollider>();
    c->center = center;
    c->size = size;
    return c;
}

// One of a desk slot's three part objects, hidden until the slot holds that kind.
template <class Part>
Part* AddDeskPart(GameObject* slot, const char* name, const char* meshId, Text* label, int layer) {
    GameObject* go = NewObject(name, slot->transform());
    go->layer = layer;
    auto* part = go->template AddComponent<Part>();
    part->meshFilter = part->meshRenderer = AddRenderer(go, std::string(meshId) + "/1");
    part->levelTxt = label;
    part->levelBasedTransforms = ModuleDataSO::Shared().DeskPlacements(part->rocketPartType);
    // The touch box wraps the part's whole body; it is fitted to each level's mesh when the part
    // takes its place on the slot.
    AddBox(go, Vec3(0, 0.45f, 0), Vec3(0.75f, 0.9f, 0.75f));
    go->SetActive(false);
    return part;
}

template <class Box>
Box* AddDeskBox(GameObject* slot, const char* name, const char* meshId, DeskSlot* owner,
                int layer) {
    GameObject* go = NewObject(name, slot->transform());
    go->layer = layer;
    AddRenderer(go, meshId);
    // Boxes take the touch for their slot: a touch on the box opens it.
    AddBox(go, Vec3(0, 0.4f, 0), Vec3(0.8f, 0.8f, 0.8f));
    auto* box = go->template AddComponent<Box>();
    box->deskSlot = owner;
    go->SetActive(false);
    return box;
}

// The slot lights' materials, shared by every slot of the desk.
struct SlotLooks {
    std::shared_ptr<Material> lit, target, refused, glowTarget, glowRefused;

    Color partTarget, partRefused;

    explicit SlotLooks(const DeskLayout& d) {
        auto plate = [&d](const char* name, const Vec3& c) {
            auto m = std::make_shared<Material>("Lit", name);
            m->SetColor(Color{c.x, c.y, c.z, 1});
            const Vec3 g = c * d.plateGlow;
            m->SetColor(Material::kEmissionColor, Color{g.x, g.y, g.z, 1});
            return m;
        };
        auto mark = [&d](const char* name, const Vec3& c) {
            auto m = std::make_shared<Material>("Unlit", name);
            m->SetColor(Color{c.x, c.y, c.z, d.markAlpha});
            return m;
        };
        auto glow = [&d](const Vec3& c) {
            const Vec3 g = c * d.partGlow;
            return Color{g.x, g.y, g.z, 1};
        };
        lit = plate("slot_lit", d.litColor);
        target = plate("slot_target", d.targetColor);
        refused = plate("slot_refused", d.refusedColor);
        glowTarget = mark("mount_target", d.targetColor);
        glowRefused = mark("mount_refused", d.refusedColor);
        partTarget = glow(d.targetColor);
        partRefused = glow(d.refusedColor);
    }

    void AddTo(GameObject* go) const {
        auto* h = go->AddComponent<SlotHighlight>();
        h->plate = go->GetComponent<MeshRenderer>();
        h->litMaterial = lit;
        h->targetMaterial = target;
        h->refusedMaterial = refused;
        h->glowTargetMaterial = glowTarget;
        h->glowRefusedMaterial = glowRefused;
        h->partTargetGlow = partTarget;
        h->partRefusedGlow = partRefused;
    }
};

DeskSlot* BuildDeskSlot(Transform* desk, int index, const Vec3& position, const DeskLayout& d,
                        const SlotLooks& looks) {
    GameObject* go = NewObject("Slot" + std::to_string(index), desk);
    go->layer = Layers::Desk;
    go->transform()->SetPosition(position);
    AddRenderer(go, "deskslot");
    AddBox(go, Vec3(0, -0.5f * d.slotSize.y, 0), d.slotSize);
    auto* slot = go->AddComponent<DeskSlot>();
    looks.AddTo(go);

    GameObject* canvasGo = NewObject("LevelCanvas", go->transform());
    // At the top of the part's front, where the row in front does not hide it.
    canvasGo->transform()->SetLocalPosition(Vec3(0, 0.85f, -0.45f));
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    GameObject* holder = NewObject("Level", canvasGo->transform());
    auto* label = NewObject("Label", holder->transform())->AddComponent<Text>();
    label->raycastTarget = false;
    label->fontSize = 0.18f;
    label->effects = ui::Palette::kOnScene;
    holder->SetActive(false);
    canvas->SetEnabled(false);
    slot->levelCanvas = canvas;

    // The order heat shield, fuel tank, booster is the order GetRocketPart expects.
    slot->Parts = {
        AddDeskPart<HeatShieldController>(go, "HeatShield", "heatshield", label, Layers::Desk),
        AddDeskPart<FuelTankController>(go, "FuelTank", "fueltank", label, Layers::Desk),
        AddDeskPart<BoosterController>(go, "Booster", "booster", label, Layers::Desk),
    };
    slot->lootBox = AddDeskBox<SlotLootBox>(go, "LootBox", "lootbox", slot, Layers::Desk);
    slot->vipLootBox = AddDeskBox<SlotVipLootBox>(go, "VipLootBox", "vipbox", slot, Layers::Desk);
    GameObject* star = NewObject("Star", go->transform());
    AddRenderer(star, "star");
    slot->slotStar = star->AddComponent<SlotStar>();
    slot->slotStar->deskSlot = slot;
    star->SetActive(false);
    return slot;
}

}  // namespace

void BuildGarage(InstanceManager::Managers& managers) {
    const DeskLayout d = DeskLayout::LoadDefault();

    GameObject* deskGo = NewObject("Desk");
    deskGo->transform()->SetPosition(d.deskPosition);
    auto* desk = deskGo->AddComponent<DeskController>();
    const auto positions = d.SlotPositions();
    const SlotLooks looks(d);
    for (int i = 0; i < static_cast<int>(positions.size()); ++i)
        desk->deskSlots.push_back(
            BuildDeskSlot(deskGo->transform(), i, positions[static_cast<size_t>(i)], d, looks));

    GameObject* sellGo = NewObject("Sell", deskGo->transform());
    sellGo->layer = Layers::Sell;
    sellGo->transform()->SetPosition(d.sellSlot);
    AddRenderer(sellGo, "sellslot");
    AddBox(sellGo, Vec3(0, -0.5f * d.slotSize.y, 0), d.slotSize);
    auto* sell = sellGo->AddComponent<SellSlot>();
    sell->sellShare = EconomyData::Shared().EarningsTuning().sellShare;
    sell->wallet = managers.wallet;
    // Selling is taught after the tutorial: until then the slot is not on the desk.
    sell->shownAtStart = [] { return TutorialManager::CurrentState() == TutorialStates::Finished; };
    looks.AddTo(sellGo);

    GameObject* inputGo = NewObject("InputManager");
    auto* input = inputGo->AddComponent<InputManager>();
    auto* detector = inputGo->AddComponent<RocketPartDetector>();
    detector->rayDetectOffset = d.rayDetectOffset;
    // Parts share their slot's layer: the nearest part under the held one (its body, wherever it
    // shows) stands for its slot as a drop target, in front of any slot plate or mount behind it.
    detector->rocketPartLayer = Layers::Mask(Layers::Desk) | Layers::Mask(Layers::Rocket);
    detector->deskSlotLayer = Layers::Mask(Layers::Desk) | Layers::Mask(Layers::Sell);
    detector->rocketSlotLayer = Layers::Mask(Layers::Rocket);
    input->rocketPartDetector = detector;
    input->swerveSensitivty = &GameAssets::Instance().RemoteFloat("swerveSensitivty");

    managers.inputManager = input;
    managers.rocketInput = input;
    managers.deskController = desk;
}
