#include "game/content/BlueprintScene.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/PolygonCollider2D.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/ContentFile.h"
#include "game/content/GameAssets.h"
#include "game/content/Layers.h"
#include "game/content/UiLayout.h"
#include "game/flow/Managers.h"
#include "game/garage/BlueprintController.h"
#include "game/garage/BlueprintEconomySO.h"
#include "game/garage/BlueprintManager.h"
#include "game/garage/BlueprintRaycaster.h"
#include "game/garage/BlueprintStarGrab.h"
#include "render/mesh/MeshLibrary.h"
#include "game/core/Strings.h"

using namespace engine;
using nlohmann::json;

namespace {

using ui::AddImage;
using ui::Label;
using ui::Stretch;
using ui::Widget;

// Above the garage interface and the tutorial's blockers, below the advertisement.
constexpr int kBlueprintOrder = 55;

const Color kPlate{0.1f, 0.32f, 0.72f, 0.72f};
const Color kInfo{0.06f, 0.12f, 0.3f, 0.92f};
const Color kBlueprintBarBack{0.02f, 0.06f, 0.16f, 0.9f};
const Color kBar{0.45f, 0.85f, 1, 1};
const Color kBlueprintGold{1, 0.86f, 0.3f, 1};
const Color kLocked{0.7f, 0.78f, 0.9f, 1};
const Color kBlueprintButton{0.96f, 0.42f, 0.14f, 1};
const Color kBlueprintFree{0.27f, 0.48f, 0.95f, 1};

json ReadBlueprintJson() {
    const auto& dir = GameAssets::Instance().contentDir;
    const auto file =
        (dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir) / "blueprints.json";
    std::stringstream ss;
    ss << ContentFile::Text(dir, "blueprints.json");
    json doc = json::parse(ss.str(), nullptr, false);
    if (!doc.is_object()) {
        Log::Error(
            Format("%s is not a JSON object; the blueprints use built-in values", file.c_str()));
        return json::object();
    }
    return doc;
}

const json& BlueprintMember(const json& obj, const char* key) {
    static const json empty = json::object();
    return obj.is_object() && obj.contains(key) ? obj[key] : empty;
}

float ReadFloat(const json& obj, const char* key, float fallback, float lo, float hi) {
    const json& v = BlueprintMember(obj, key);
    if (v.is_object()) return fallback;  // absent
    if (!v.is_number() || v.get<float>() < lo || v.get<float>() > hi) {
        Log::Warn(Format("blueprints.json: \"%s\" should be a number in %g..%g; %g is used", key,
                         static_cast<double>(lo), static_cast<double>(hi),
                         static_cast<double>(fallback)));
        return fallback;
    }
    return v.get<float>();
}

int ReadInt(const json& obj, const char* key, int fallback, int lo, int hi) {
    const json& v = BlueprintMember(obj, key);
    if (v.is_object()) return fallback;
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
        Log::Warn(Format("blueprints.json: \"%s\" should be a whole number in %d..%d; %d is used",
                         key, lo, hi, fallback));
        return fallback;
    }
    return v.get<int>();
}

std::string ReadString(const json& obj, const char* key, const std::string& fallback) {
    const json& v = BlueprintMember(obj, key);
    return v.is_string() ? v.get<std::string>() : fallback;
}

Vec3 BlueprintReadVec3(const json& obj, const char* key, Vec3 fallback) {
    const json& v = BlueprintMember(obj, key);
    if (v.is_object()) return fallback;
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        Log::Warn(Format("blueprints.json: \"%s\" should be three numbers", key));
        return fallback;
    }
    return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

std::vector<Vec2> ReadOutline(const json& obj, const std::vector<Vec2>& fallback) {
    const json& v = BlueprintMember(obj, "outline");
    std::vector<Vec2> out;
    if (v.is_array())
        for (const json& p : v)
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                out.emplace_back(p[0].get<float>(), p[1].get<float>());
    if (out.size() < 3 || (v.is_array() && out.size() != v.size())) {
        if (!v.is_object())
            Log::Warn("blueprints.json: an \"outline\" should be three or more [x, y] points");
        return fallback;
    }
    return out;
}

Animator* TriggerAnimator(GameObject* go, const std::string& trigger, float length) {
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Idle");
    animator->AddState(trigger, length, "Idle");
    animator->AddTransition("", trigger, trigger);
    return animator;
}

struct Section {
    std::string name, title, icon;
    int upgradeTypeId;
    RocketPartType kind;
    std::vector<Vec2> outline;
};

// One blueprint card, placed over its section when the screen opens: the part's icon, level,
// power and the star bar; the next level's gain shows beside it while highlighted.
BlueprintController* Card(const Section& s, const json& spec, Transform* canvas,
                          float animsDuration) {
    RectTransform* card =
        Widget(s.name + "Blueprint", canvas, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(300, 200));
    Transform* t = card->transform();
    AddImage(Stretch("Plate", t), "rounded", kPlate);
    AddImage(Widget("Icon", t, Vec2(0.5f, 0.5f), Vec2(-95, 30), Vec2(90, 90)), s.icon,
             Color::White())
        ->preserveAspect = true;
    Label("Title", t, Vec2(45, 62), Vec2(200, 50), 36)->text = Strings::Get(s.title);
    Text* level = Label("CurrentLevel", t, Vec2(45, 18), Vec2(200, 44), 34, kLocked);
    level->text = Strings::Format("level.n", {"0"});
    Text* power = Label("CurrentPower", t, Vec2(45, -24), Vec2(200, 44), 40, kBlueprintGold);
    RectTransform* back = Widget("ProgressBar", t, Vec2(0.5f, 0.5f), Vec2(0, -70), Vec2(260, 36));
    AddImage(back, "rounded", kBlueprintBarBack);
    Image* fill = AddImage(Stretch("Fill", back->transform()), "rounded", kBar);
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    Text* stars = Label("Stars", back->transform(), Vec2(0, 0), Vec2(260, 36), 28);

    RectTransform* info = Widget("UpgradeInfo", t, Vec2(0.5f, 0.5f), Vec2(0, 170), Vec2(300, 120));
    AddImage(info, "rounded", kInfo);
    Label("Arrow", info->transform(), Vec2(0, 28), Vec2(60, 40), 34)->text = "▲";
    Text* nextLevel = Label("NextLevel", info->transform(), Vec2(-70, -18), Vec2(150, 50), 34);
    Text* nextPower =
        Label("NextPower", info->transform(), Vec2(75, -18), Vec2(140, 50), 38, kBlueprintGold);

    auto* b = card->gameObject()->AddComponent<BlueprintController>();
    b->remotePowerMultiplier =
        &GameAssets::Instance().RemoteFloat("remoteBlueprintPowerMultiplier");
    BlueprintEconomySO& economy = BlueprintEconomySO::Shared(s.kind);
    economy.initialMaxStars = ReadInt(spec, "initialMaxStars", 3, 1, 1000000);
    economy.maxStarsMultiplier = ReadFloat(spec, "maxStarsMultiplier", 1.4f, 1.f, 100.f);
    economy.initialPower = ReadInt(spec, "initialPower", 10, 0, 1000000);
    economy.powerMultiplier = ReadFloat(spec, "powerMultiplier", 1.5f, 1.f, 100.f);
    b->economyData = &economy;
    b->upgradeTypeId = s.upgradeTypeId;
    b->upgradeInfo = info->gameObject();
    b->progressImage = fill;
    b->animsDuration = animsDuration;
    b->textCurrentLevel = level;
    b->textNextLevel = nextLevel;
    b->textStars = stars;
    b->textCurrentPower = power;
    b->textNextPower = nextPower;
    b->levelUpAnimator = TriggerAnimator(card->gameObject(), "levelup", animsDuration);
    b->progressAnimator = TriggerAnimator(back->gameObject(), "progress", animsDuration);
    return b;
}

// The garage's button in the right column, under the settings button: the blueprint icon, the star
// count badge (second child, its first child the count) and the title.
void GarageButton(Transform* uiRoot) {
    Transform* ingame = uiRoot->Find("Screens/Ingame");
    Transform* parent = ingame ? ingame : uiRoot;
    RectTransform* holder = Stretch("BlueprintButtonHolder", parent);
    RectTransform* rt = Widget("BlueprintButton", holder->transform(), Vec2(1, 1), Vec2(-120, -760),
                               Vec2(170, 170));
    AddImage(rt, "rounded", kBlueprintFree, true);
    rt->gameObject()->AddComponent<Button>();
    AddImage(Widget("Icon", rt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 20), Vec2(90, 90)),
             "icon/fueltank/5", Color::White())
        ->preserveAspect = true;
    RectTransform* badge =
        Widget("PlaceholderStar2", rt->transform(), Vec2(0, 1), Vec2(6, -6), Vec2(80, 80));
    AddImage(badge, "star", kBlueprintGold);
    Label("Count", badge->transform(), Vec2(0, -4), Vec2(110, 50), 30, Color{0.3f, 0.2f, 0.05f, 1});
    Label("Title", rt->transform(), Vec2(0, -52), Vec2(160, 50), 38)->text = Strings::Get("blueprint.title");
    BlueprintManager::blueprintButton = rt->gameObject();
    rt->gameObject()->SetActive(false);  // shown by the manager once a star is owned
}

}  // namespace

void BuildBlueprints(InstanceManager::Managers& managers, Transform* uiRoot) {
    if (!uiRoot) return;
    const json doc = ReadBlueprintJson();
    const float animsDuration = ReadFloat(doc, "animsDuration", 0.5f, 0.f, 10.f);

    std::vector<Section> sections = {
        {"HeatShield",
         "part.heat_shield",
         "icon/heatshield/5",
         0,
         RocketPartType::HeatShield,
         {Vec2(-0.9f, 5.2f), Vec2(0.9f, 5.2f), Vec2(0.9f, 7.8f), Vec2(-0.9f, 7.8f)}},
        {"FuelTank",
         "part.fuel_tank",
         "icon/fueltank/5",
         1,
         RocketPartType::FuelTank,
         {Vec2(-0.9f, 2.f), Vec2(0.9f, 2.f), Vec2(0.9f, 5.2f), Vec2(-0.9f, 5.2f)}},
        {"Engine",
         "part.engine",
         "icon/booster/5",
         2,
         RocketPartType::Booster,
         {Vec2(-1.5f, -0.4f), Vec2(1.5f, -0.4f), Vec2(1.5f, 2.f), Vec2(-1.5f, 2.f)}},
    };
    std::vector<json> specs(3, json::object());
    const json& list = BlueprintMember(doc, "blueprints");
    for (size_t i = 0; i < sections.size(); ++i) {
        if (list.is_array())
            for (const json& e : list)
                if (ReadString(e, "name", "") == sections[i].name) specs[i] = e;
        Section& s = sections[i];
        s.title = ReadString(specs[i], "title", s.title);
        s.icon = ReadString(specs[i], "icon", s.icon);
        s.upgradeTypeId = ReadInt(specs[i], "upgradeTypeId", s.upgradeTypeId, 0, 1000000);
        s.outline = ReadOutline(specs[i], s.outline);
    }
    if (sections[0].upgradeTypeId == sections[1].upgradeTypeId ||
        sections[0].upgradeTypeId == sections[2].upgradeTypeId ||
        sections[1].upgradeTypeId == sections[2].upgradeTypeId) {
        Log::Warn("blueprints.json: the blueprints' upgradeTypeId must differ; 0, 1, 2 are used");
        for (int i = 0; i < 3; ++i) sections[static_cast<size_t>(i)].upgradeTypeId = i;
    }

    GarageButton(uiRoot);

    // The rocket's side of the screen: the blueprint camera, the dark backdrop, the section
    // outlines and their lights, at the rocket's foot.
    const json& camSpec = BlueprintMember(doc, "camera");
    GameObject* camGo = NewObject("BlueprintCamera");
    camGo->transform()->SetPosition(BlueprintReadVec3(camSpec, "position", Vec3(0, 3.6f, -10.5f)));
    camGo->transform()->LookAt(BlueprintReadVec3(camSpec, "lookAt", Vec3(0, 3.4f, 0)));
    auto* camera = camGo->AddComponent<Camera>();
    camera->fieldOfView = ReadFloat(camSpec, "fieldOfView", 60.f, 10.f, 120.f);
    camera->SetEnabled(false);

    const json& darkSpec = BlueprintMember(doc, "darkness");
    GameObject* dark = NewObject("DarknessPlane");
    dark->transform()->SetPosition(BlueprintReadVec3(darkSpec, "position", Vec3(0, 3.4f, 2.5f)));
    dark->transform()->SetLocalScale(BlueprintReadVec3(darkSpec, "scale", Vec3(24, 24, 1)));
    auto* darkRenderer = dark->AddComponent<MeshRenderer>();
    darkRenderer->mesh = render::MeshLibrary::Get("quad");
    auto darkMat = std::make_shared<Material>("Unlit", "blueprint_darkness");
    const Vec3 dc = BlueprintReadVec3(darkSpec, "color", Vec3(0.03f, 0.05f, 0.13f));
    darkMat->SetColor(Material::kBaseColor, Color{dc.x, dc.y, dc.z, 1});
    darkRenderer->SetSharedMaterials({darkMat});
    dark->SetActive(false);

    GameObject* rayGo = NewObject("BlueprintRaycaster");
    auto* raycaster = rayGo->AddComponent<BlueprintRaycaster>();
    raycaster->raycastCamera = camera;
    raycaster->darknessPlane = dark->transform();
    raycaster->layerMask = Layers::Mask(Layers::Rocket);
    PolygonCollider2D* colliders[3] = {};
    Light* lights[3] = {};
    for (size_t i = 0; i < sections.size(); ++i) {
        GameObject* go = NewObject(sections[i].name + "Outline", rayGo->transform());
        go->layer = Layers::Rocket;
        colliders[i] = go->AddComponent<PolygonCollider2D>();
        colliders[i]->points = sections[i].outline;
        Vec2 mean(0, 0);
        for (const Vec2& p : sections[i].outline) mean += p;
        mean /= static_cast<float>(sections[i].outline.size());
        GameObject* lightGo = NewObject(sections[i].name + "Light", rayGo->transform());
        lightGo->transform()->SetLocalPosition(Vec3(mean.x, mean.y, -2.f));
        lights[i] = lightGo->AddComponent<Light>();
        lights[i]->type = LightType::Point;
        lights[i]->color = Color{0.55f, 0.8f, 1, 1};
        lights[i]->intensity = 2.5f;
        lights[i]->range = 4.f;
    }
    raycaster->heatShieldCollider = colliders[0];
    raycaster->fuelTankCollider = colliders[1];
    raycaster->engineCollider = colliders[2];
    raycaster->heatShieldLight = lights[0];
    raycaster->fuelTankLight = lights[1];
    raycaster->engineLight = lights[2];
    raycaster->SetEnabled(false);

    // The screen itself.
    GameObject* root = NewObject("Blueprints", uiRoot);
    auto* manager = root->AddComponent<BlueprintManager>();
    manager->lightsLerpSpeed = ReadFloat(doc, "lightsLerpSpeed", 4.f, 0.f, 50.f);
    manager->cameraDuration = ReadFloat(doc, "cameraDuration", 0.8f, 0.f, 10.f);
    GameObject* canvasGo = NewObject("BlueprintCanvas", root->transform());
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = kBlueprintOrder;
    canvas->SetEnabled(false);
    manager->blueprintCanvas = canvas;
    Transform* ct = canvasGo->transform();

    BlueprintController* cards[3] = {};
    for (size_t i = 0; i < sections.size(); ++i)
        cards[i] = Card(sections[i], specs[i], ct, animsDuration);
    manager->heatShieldBlueprint = cards[0];
    manager->fuelTankBlueprint = cards[1];
    manager->engineBlueprint = cards[2];

    // Top: return and the hint.
    RectTransform* ret = Widget("ReturnButton", ct, Vec2(0, 1), Vec2(120, -150), Vec2(150, 150));
    AddImage(ret, "circle", kBlueprintButton, true);
    Label("Arrow", ret->transform(), Vec2(0, 4), Vec2(150, 150), 80)->text = "←";
    manager->returnButton = ret->gameObject()->AddComponent<Button>();
    manager->returnButton->onClick.AddListener([manager] { manager->PressedReturn(); }, manager);
    ret->gameObject()->SetActive(false);
    Text* guide = Label("GuideText", ct, Vec2(80, 810), Vec2(760, 110), 46);
    guide->text = Strings::Get("blueprint.guide");
    manager->guideText = guide->gameObject();

    // Bottom: the star pile with its count, or the extra star for a video when none is left.
    RectTransform* pile = Widget("StarPile", ct, Vec2(0.5f, 0), Vec2(0, 240), Vec2(460, 220));
    // The placeholder carries the pile's plate, so both go when no star is left.
    RectTransform* place = Widget("PlaceholderStar", pile->transform(), Vec2(0.5f, 0.5f),
                                  Vec2(-70, 0), Vec2(170, 170));
    AddImage(Widget("Back", place->transform(), Vec2(0.5f, 0.5f), Vec2(70, 0), Vec2(460, 220)),
             "rounded", kInfo);
    AddImage(Stretch("Slot", place->transform()), "star", Color{1, 1, 1, 0.25f});
    manager->placeholderStar = place->transform();
    manager->starCountText = Label("StarCount", pile->transform(), Vec2(120, 0), Vec2(180, 110), 72,
                                   kBlueprintGold, TextAlignment::MiddleLeft);
    RectTransform* star =
        Widget("DraggingStar", pile->transform(), Vec2(0.5f, 0.5f), Vec2(-70, 0), Vec2(170, 170));
    AddImage(star, "star", kBlueprintGold, true);
    star->gameObject()->AddComponent<BlueprintStarGrab>()->manager = manager;
    manager->draggingStar = star->transform();

    RectTransform* claim =
        Widget("ClaimExtraStarButton", ct, Vec2(0.5f, 0), Vec2(0, 240), Vec2(560, 170));
    AddImage(claim, "rounded", kBlueprintFree, true);
    auto* claimButton = claim->gameObject()->AddComponent<Button>();
    claimButton->onClick.AddListener([manager] { manager->PressedClaim(); }, manager);
    RectTransform* ad =
        Widget("AdBadge", claim->transform(), Vec2(0.5f, 0.5f), Vec2(-200, 0), Vec2(90, 90));
    AddImage(ad, "circle", kBlueprintButton);
    Label("Play", ad->transform(), Vec2(0, 0), Vec2(90, 90), 44)->text = "▶";
    Label("Caption", claim->transform(), Vec2(20, 0), Vec2(260, 90), 52)->text = Strings::Get("common.free");
    AddImage(Widget("Star", claim->transform(), Vec2(0.5f, 0.5f), Vec2(190, 0), Vec2(100, 100)),
             "star", kBlueprintGold);
    manager->claimExtraStarButton = claim->gameObject();
    // "NotReady" shakes the video badge when no video can be shown.
    manager->notReadyAnimator = TriggerAnimator(ad->gameObject(), "NotReady", 0.5f);

    // The garage interface the screen hides while it is open.
    if (Transform* ingame = uiRoot->Find("Screens/Ingame")) {
        manager->buttonsCanvas = ingame->gameObject()->GetComponent<Canvas>();
        if (Transform* cockpit = ingame->Find("Cockpit"))
            manager->cockpitPanel = cockpit->gameObject();
    }
    (void)managers;
}
