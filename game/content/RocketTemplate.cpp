/*
 * Assembles a rocket from a RocketLayout: a root with its controllers, a body, and one child per
 * mount holding a slot, a collider, a level label, a glow and a part. Make wraps this in a prefab
 * function, so each instantiation runs Build again and gets its own objects. The mount's side
 * decides which part is built, and the part is then handed to the slot and, with some conditions,
 * to the RocketController. Level 0 means nothing is fitted yet; such parts are still built,
 * wearing the look of level 1.
 */
#include "game/content/RocketTemplate.h"

#include <algorithm>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/Layers.h"
#include "game/core/Strings.h"
#include "game/flight/BoosterRotateController.h"
#include "game/flight/HighlightController.h"
#include "game/flight/RocketController.h"
#include "game/planets/RocketLander.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/HeatShieldController.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/rocket/RocketSlot.h"
#include "game/ui/Palette.h"
#include "render/mesh/MeshLibrary.h"

using engine::GameObject;
using engine::MeshRenderer;
using engine::ParticleSystem;
using engine::Transform;
using engine::Vec3;

// Levels below 1 are raised to 1, so a part at level 0 still gets a mesh: a booster at 0 uses
// "booster/1". A kind without a case of its own becomes a plain cube.
std::shared_ptr<engine::Mesh> PartMesh(RocketPartType kind, int level) {
    // A level above the drawn looks is drawn as the top one (render::MeshLibrary).
    const std::string n = std::to_string(std::clamp(level, 1, ModuleDataSO::kMaxLevels));
    switch (kind) {
        case RocketPartType::Booster:
            return render::MeshLibrary::Get("booster/" + n);
        case RocketPartType::FuelTank:
            return render::MeshLibrary::Get("fueltank/" + n);
        case RocketPartType::HeatShield:
            return render::MeshLibrary::Get("heatshield/" + n);
        default:
            return render::MeshLibrary::Get("cube");
    }
}

namespace {

// Flames come in four looks, each shared by a run of levels.
constexpr int kFlameTiers = 4;
// Levels 1 to 6 use the first look, 7 to 12 the second, 13 to 18 the third, and 19 upwards the
// last.
constexpr int kLevelsPerTier = 6;

// Every object of the rocket is made through here, so each one gets its layer explicitly. An
// object created another way would have to set its own.
GameObject* RocketTemplateChild(const std::string& name, Transform* parent, int layer) {
    GameObject* go = engine::NewObject(name, parent);
    go->layer = layer;
    return go;
}

// With thrust the flame grows by tier: from tier 0 to 3 the speed rises from 6 to 10.5, the size
// from 0.35 to 0.59, and the green part of the colour drops from 0.55 to 0.25, which turns it
// redder. Without thrust it is a small blue idle flame, and the tier changes nothing but the seed.
ParticleSystem* Flame(const std::string& name, Transform* parent, int tier, bool thrust) {
    GameObject* go = RocketTemplateChild(name, parent, Layers::Rocket);
    go->transform()->SetLocalPosition(Vec3(0, -0.9f, 0));
    go->transform()->SetLocalEulerAngles(Vec3(90, 0, 0));  // the cone points down
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = thrust ? 0.35f : 0.5f;
    ps->main.startSpeed = thrust ? 6.f + 1.5f * static_cast<float>(tier) : 1.f;
    ps->main.startSize = thrust ? 0.35f + 0.08f * static_cast<float>(tier) : 0.2f;
    ps->main.startColor = thrust
                              ? engine::Color{1, 0.55f - 0.1f * static_cast<float>(tier), 0.1f, 1}
                              : engine::Color{0.4f, 0.7f, 1, 1};
    ps->emission.rateOverTime = thrust ? 40.f : 12.f;
    ps->shape.angle = thrust ? 8.f : 15.f;
    // Particles already emitted stay where they are in the world, so a moving rocket leaves its
    // flame behind instead of dragging it along.
    ps->main.simulationSpace = engine::SimulationSpace::World;
    // Gives the eight flames of one booster different seeds, 7 to 14: tier 0 has 7 idle and 8
    // thrust, tier 3 has 13 and 14. The same flame on another booster repeats the same seed.
    ps->randomSeed = static_cast<uint32_t>(7 + tier * 2 + (thrust ? 1 : 0));
    return ps;
}

// The level label: canvas → holder (shown by the slot) → back → text (holder shown by level).
engine::Text* LevelLabel(RocketSlot* slot, Transform* mount) {
    GameObject* canvasGo = RocketTemplateChild("LevelCanvas", mount, Layers::Rocket);
    canvasGo->transform()->SetLocalPosition(Vec3(0, 0, 0.8f));
    // Twice the label's units: "等级" reads at phone size from the garage camera.
    canvasGo->transform()->SetLocalScale(Vec3(2.f));
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    // The slot gets the canvas, while the returned text goes to the part, so the two control the
    // label at different levels of its hierarchy.
    slot->levelCanvas = canvas;
    GameObject* holder = RocketTemplateChild("Holder", canvasGo->transform(), Layers::Rocket);
    GameObject* back = RocketTemplateChild("Back", holder->transform(), Layers::Rocket);
    auto* text = RocketTemplateChild("LevelText", back->transform(), Layers::Rocket)
                     ->AddComponent<engine::Text>();
    // The canvas scale of 2 doubles this to 0.4 in the mount's units.
    text->fontSize = 0.2f;
    text->effects = ui::Palette::kOnScene;
    return text;
}

// Uses the mesh of level 1 enlarged by 8 percent, and stays inactive until something switches it
// on. Tank and shield also keep the renderer itself, whereas a booster is not given it;
// HighlightController holds the glow's object.
MeshRenderer* Glow(Transform* mount, RocketPartType kind) {
    GameObject* go = RocketTemplateChild("Highlight", mount, Layers::Rocket);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = PartMesh(kind, 1);
    go->transform()->SetLocalScale(Vec3(1.08f));
    go->SetActive(false);
    return mr;
}

// Tries each enum value from 0 to BoosterEleven and needs an exact name match. This relies on the
// values being contiguous and BoosterEleven being the last; a position added after it would not be
// found. On failure out is left untouched, so the caller must not read it.
bool ParseSlot(const std::string& name, RocketSlot::SlotPosition& out) {
    for (int i = 0; i <= static_cast<int>(RocketSlot::SlotPosition::BoosterEleven); ++i) {
        auto p = static_cast<RocketSlot::SlotPosition>(i);
        if (RocketSlot::SlotPositionName(p) == name) {
            out = p;
            return true;
        }
    }
    return false;
}

// Level must lie between 0 and RocketPart::MaxLevel(), which Build ensures by clamping, because it
// indexes the flame lists below. At level 0 the booster is complete but inactive, ready to be
// switched on later.
BoosterController* BuildBooster(Transform* mount, int level, engine::Text* label) {
    GameObject* go = RocketTemplateChild("Booster", mount, Layers::Rocket);
    auto* b = go->AddComponent<BoosterController>();
    auto* mr = go->AddComponent<MeshRenderer>();
    // The renderer carries the mesh as well as the materials, so both fields point to the same
    // component. Tank and nose do the same.
    b->meshFilter = b->meshRenderer = mr;
    b->levelTxt = label;
    // Only the look is raised to 1; the level field keeps the real value, so an empty mount can
    // still be recognised.
    const int shown = std::max(level, 1);
    mr->mesh = PartMesh(RocketPartType::Booster, shown);
    mr->SetSharedMaterials(ModuleDataSO::Shared().Booster(shown).materials);
    go->AddComponent<BoosterRotateController>();

    GameObject* flames = RocketTemplateChild("Flames", go->transform(), Layers::Rocket);
    ParticleSystem* pre[kFlameTiers];
    ParticleSystem* post[kFlameTiers];
    for (int t = 0; t < kFlameTiers; ++t) {
        pre[t] = Flame("PreFire" + std::to_string(t + 1), flames->transform(), t, false);
        post[t] = Flame("PostFire" + std::to_string(t + 1), flames->transform(), t, true);
    }
    // The lists hold one entry per level at index level - 1, but the entries share four pairs of
    // systems. Level 8 gives (8 - 1) / 6 = 1, the second look; level 25 would give 4 and is capped
    // to 3. Stopping one level's flame therefore stops it for its whole tier.
    for (int l = 1; l <= RocketPart::MaxLevel(); ++l) {
        const int t = std::min((l - 1) / kLevelsPerTier, kFlameTiers - 1);
        b->preFires.push_back(pre[t]);
        b->postFires.push_back(post[t]);
    }
    auto* smoke = RocketTemplateChild("Smoke", go->transform(), Layers::Rocket)
                      ->AddComponent<ParticleSystem>();
    smoke->main.startColor = engine::Color{0.85f, 0.85f, 0.85f, 0.6f};
    smoke->main.startSpeed = 0.6f;
    smoke->main.startLifetime = 1.5f;
    smoke->emission.rateOverTime = 4;
    // An empty mount must not smoke when its object is first activated.
    smoke->main.playOnAwake = level != 0;
    b->smoke = smoke;

    b->level = level;
    if (level != 0) {
        // What the template shows before any level is saved for the mount: the level's idle
        // flame burning on the pad.
        b->currentPreFire = b->preFires[static_cast<size_t>(level - 1)];
        // The thrust flame is selected as well but not set to play; only the idle one starts by
        // itself.
        b->currentPostFire = b->postFires[static_cast<size_t>(level - 1)];
        b->currentPreFire->main.playOnAwake = true;
        label->text = "<size=0.12>" + Strings::Get("part.level") +
                      "</color></size>\n<color=white>" + RocketPart::LevelText(level) + "</color>";
    }
    // Only boosters vanish at level 0. The tank and the nose stay active there with their level 1
    // look.
    go->SetActive(level != 0);
    return b;
}

FuelTankController* BuildFuelTank(Transform* mount, int level, engine::Text* label,
                                  MeshRenderer* glow) {
    GameObject* go = RocketTemplateChild("FuelTankPart", mount, Layers::Rocket);
    // A little wider than the body, so the tank reads as a band with its gauge windows.
    go->transform()->SetLocalScale(Vec3(1.2f, 1, 1.2f));
    auto* t = go->AddComponent<FuelTankController>();
    auto* mr = go->AddComponent<MeshRenderer>();
    t->meshFilter = t->meshRenderer = mr;
    t->levelTxt = label;
    t->highlightMesh = glow;
    const int shown = std::max(level, 1);
    mr->mesh = PartMesh(RocketPartType::FuelTank, shown);
    mr->SetSharedMaterials(ModuleDataSO::Shared().FuelTank(shown).rocketMaterials);
    auto* fuel = RocketTemplateChild("Fuel", go->transform(), Layers::Rocket)
                     ->AddComponent<engine::SkinnedMeshRenderer>();
    // The tank mesh carries the fill blend shape of its gauge columns.
    fuel->mesh = PartMesh(RocketPartType::FuelTank, shown);
    // The fuel is a second copy of the tank's shape with its own materials, taken from the same
    // level so the two fit. As a child of the tank it inherits the widening above and stays
    // aligned.
    fuel->SetSharedMaterials(ModuleDataSO::Shared().FuelTank(shown).fuelMaterials);
    t->fuelMesh = fuel;
    t->level = level;
    return t;
}

HeatShieldController* BuildHeatShield(Transform* mount, int level, float maxHeatTime,
                                      engine::Text* label, MeshRenderer* glow) {
    GameObject* go = RocketTemplateChild("Nose", mount, Layers::Rocket);
    auto* h = go->AddComponent<HeatShieldController>();
    auto* mr = go->AddComponent<MeshRenderer>();
    h->meshFilter = h->meshRenderer = mr;
    h->levelTxt = label;
    h->highlightMeshFilter = glow;
    // Both start equal, so the initial value remains available if the current one is changed.
    h->maxHeatTime = h->initialMaxHeatTime = maxHeatTime;
    const int shown = std::max(level, 1);
    mr->mesh = PartMesh(RocketPartType::HeatShield, shown);
    mr->SetSharedMaterials(ModuleDataSO::Shared().HeatShield(shown).materials);

    auto* burn =
        RocketTemplateChild("Burn", go->transform(), Layers::Rocket)->AddComponent<MeshRenderer>();
    // Shares the nose's mesh, so the burn layer has exactly its outline.
    burn->mesh = mr->mesh;
    // New materials for each rocket, so colouring one rocket's burn does not touch another's.
    burn->SetSharedMaterials({std::make_shared<engine::Material>("Unlit", "burn_outer"),
                              std::make_shared<engine::Material>("Unlit", "burn_inner")});
    // Alpha 0 keeps the burn layer transparent until its colour is changed; red is already set.
    for (int i = 0; i < burn->materialCount(); ++i)
        burn->material(i)->SetColor(engine::Color{1, 0, 0.05f, 0});
    h->burnEffectMR = h->burnEffectMrFilter = burn;

    auto* heat = RocketTemplateChild("SpeedParticle", go->transform(), Layers::Rocket)
                     ->AddComponent<ParticleSystem>();
    heat->main.playOnAwake = false;
    heat->main.startColor = engine::Color{1, 0.4f, 0.1f, 1};
    heat->main.startSpeed = 2;
    heat->main.startLifetime = 0.4f;
    heat->emission.rateOverTime = 30;
    h->speedParticle = heat;

    GameObject* chute = RocketTemplateChild("Parachute", go->transform(), Layers::Rocket);
    auto* chuteMr = chute->AddComponent<MeshRenderer>();
    chuteMr->mesh = render::MeshLibrary::Get("parachute");
    // Hidden through its object, not its renderer, so showing it means activating the object that
    // h->parachute belongs to.
    chute->SetActive(false);
    h->parachute = chuteMr;
    h->level = level;
    return h;
}

}  // namespace

// The layout is moved into the closure, so the prefab owns its data and can be used after the
// caller's layout is gone. The parent arrives anew with each instantiation.
engine::Prefab RocketTemplate::Make(RocketLayout layout, float maxHeatTime) {
    return [layout = std::move(layout), maxHeatTime](Transform* parent) {
        return Build(layout, maxHeatTime, parent);
    };
}

GameObject* RocketTemplate::Build(const RocketLayout& layout, float maxHeatTime,
                                  Transform* parent) {
    // Comes before the first object, since all of them are put on Layers::Rocket.
    Layers::Register();
    GameAssets& assets = GameAssets::Instance();
    GameObject* root = RocketTemplateChild("Rocket", parent, Layers::Rocket);
    auto* rc = root->AddComponent<RocketController>();
    auto* highlight = root->AddComponent<HighlightController>();
    // The controller gets addresses inside GameAssets, not copies, so it sees later changes to
    // these values; GameAssets has to outlive the rocket.
    rc->currencyLevel = &assets.Int("currencyLevel");
    rc->remoteScoreMultiplier = &assets.RemoteFloat("remoteScoreMultiplier");
    rc->remotePlanetIncomeMultiplier = &assets.RemoteFloat("remotePlanetIncomeMultiplier");

    GameObject* body = RocketTemplateChild("Body", root->transform(), Layers::Rocket);
    body->AddComponent<MeshRenderer>()->mesh = render::MeshLibrary::Get(layout.body);

    auto* orb = RocketTemplateChild("PowerOrb", root->transform(), Layers::Rocket)
                    ->AddComponent<ParticleSystem>();
    orb->main.startColor = engine::Color{0.5f, 0.8f, 1, 0.8f};
    orb->main.startSpeed = 0.3f;
    orb->main.startLifetime = 1.2f;
    orb->emission.rateOverTime = 6;
    orb->shape.radius = 0.8f;
    rc->powerOrb = orb;

    for (const RocketMount& bay : layout.mounts) {
        RocketSlot::SlotPosition position;
        if (!ParseSlot(bay.slot, position)) {
            engine::Log::Warn(engine::Format("rocket %s: no mount named \"%s\"; skipped",
                                             layout.templateId.c_str(), bay.slot.c_str()));
            // Skipped before anything is created, so an unknown name leaves no half-built mount
            // and position is never read unset.
            continue;
        }
        // A starting level above the part data's top level (rockets.json checked against fewer
        // levels than modules.json now has) is shown as the top level.
        const int level = std::clamp(bay.level, 0, RocketPart::MaxLevel());
        if (level != bay.level)
            engine::Log::Warn(engine::Format(
                "rocket %s: mount %s starts at level %d above the top level %d; %d used",
                layout.templateId.c_str(), bay.slot.c_str(), bay.level, RocketPart::MaxLevel(),
                level));
        // Anything other than "tank" or "shield" counts as a booster, including a misspelt side;
        // further down such a booster lands in the middle list unless its side is "left" or
        // "right".
        const RocketPartType kind = bay.side == "tank"     ? RocketPartType::FuelTank
                                    : bay.side == "shield" ? RocketPartType::HeatShield
                                                           : RocketPartType::Booster;
        GameObject* mount = RocketTemplateChild(bay.slot, root->transform(), Layers::Rocket);
        mount->transform()->SetLocalPosition(bay.position);
        auto* slot = mount->AddComponent<RocketSlot>();
        slot->slotPosition = position;
        slot->slotState = kind;
        // The collider sits on the mount, not on the part, so a booster mount at level 0 keeps one
        // although its part is inactive.
        auto* box = mount->AddComponent<engine::BoxCollider>();
        box->size = bay.colliderSize;
        engine::Text* label = LevelLabel(slot, mount->transform());
        MeshRenderer* glow = Glow(mount->transform(), kind);

        if (kind == RocketPartType::FuelTank) {
            // The controller has room for one tank and one shield. If a layout had two tank
            // mounts, the last one would be the one it refers to.
            rc->fuelTank = BuildFuelTank(mount->transform(), level, label, glow);
            slot->slotPart = rc->fuelTank;
            highlight->fuelTank = glow->gameObject();
        } else if (kind == RocketPartType::HeatShield) {
            rc->heatShield = BuildHeatShield(mount->transform(), level, maxHeatTime, label, glow);
            slot->slotPart = rc->heatShield;
            highlight->rocketHead = glow->gameObject();
        } else {
            BoosterController* b = BuildBooster(mount->transform(), level, label);
            slot->slotPart = b;
            // A booster on an inactive mount is still built and known to its slot, but it stays
            // out of the thrust lists and the highlight. Code that activates such a mount later
            // has to add it there. Tank and shield are registered whether active or not.
            if (bay.active) {
                auto& list = bay.side == "left"    ? rc->leftBoosters
                             : bay.side == "right" ? rc->rightBoosters
                                                   : rc->midBoosters;
                list.push_back(b);
                highlight->boosters.push_back(glow->gameObject());
            }
        }
        // Done after the mount is fully wired; an inactive mount remains in the hierarchy with its
        // slot and part.
        mount->SetActive(bay.active);
    }
    // An object without components of its own that marks the layout's lander position.
    RocketTemplateChild("Lander", root->transform(), Layers::Rocket)
        ->transform()
        ->SetLocalPosition(layout.lander);
    // Added last: it takes the body's renderer for the swing's height.
    root->AddComponent<RocketLander>();
    return root;
}
