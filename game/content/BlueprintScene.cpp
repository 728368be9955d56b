/*
 * Builds the blueprint screen in code and wires its parts together. GarageButton adds the entry
 * button; BuildBlueprints then creates the world side (camera, dark backdrop, section outlines
 * with lights) and the canvas side (one card per section, the star pile and the claim button). The
 * world side is handed to a BlueprintRaycaster and the canvas side to a BlueprintManager, while
 * each card has its own BlueprintController. Camera, backdrop, raycaster and canvas all start
 * switched off, so building the screen does not open it.
 */
#include "game/content/BlueprintScene.h"

#include <memory>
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
#include "game/content/BlueprintContent.h"
#include "game/content/GameAssets.h"
#include "game/content/Layers.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/garage/BlueprintController.h"
#include "game/garage/BlueprintEconomySO.h"
#include "game/garage/BlueprintManager.h"
#include "game/garage/BlueprintRaycaster.h"
#include "game/garage/BlueprintStarGrab.h"
#include "game/ui/Palette.h"
#include "render/mesh/MeshLibrary.h"

using namespace engine;

namespace {

using ui::AddImage;
using ui::Label;
using ui::Palette;
using ui::Stretch;
using ui::Widget;

// Above the garage interface and the tutorial's blockers, below the advertisement.
constexpr int kBlueprintOrder = 55;

const Color kPlate{0.1f, 0.32f, 0.72f, 0.72f};
const Color kInfo{0.06f, 0.12f, 0.3f, 0.92f};
const Color kBlueprintBarBack{0.02f, 0.06f, 0.16f, 0.9f};
const Color kBar{0.45f, 0.85f, 1, 1};
const Color kLocked{0.7f, 0.78f, 0.9f, 1};

// Gives `go` an animator that rests in "Idle" and has one further state that leads back to it
// after `length`. State and trigger share one name, so whoever fires the animator must use exactly
// the string passed here.
Animator* TriggerAnimator(GameObject* go, const std::string& trigger, float length) {
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Idle");
    animator->AddState(trigger, length, "Idle");
    animator->AddTransition("", trigger, trigger);
    return animator;
}

// One blueprint card, placed over its section when the screen opens: the part's icon, level,
// power and the star bar; the next level's gain shows beside it while highlighted.
BlueprintController* Card(const BlueprintSection& s, Transform* canvas, float animsDuration) {
    // The card is built at the canvas centre, and its children are placed relative to it, so
    // moving this one rectangle moves the whole card.
    RectTransform* card =
        Widget(s.name + "Blueprint", canvas, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(300, 200));
    Transform* t = card->transform();
    AddImage(Stretch("Plate", t), "rounded", kPlate);
    AddImage(Widget("Icon", t, Vec2(0.5f, 0.5f), Vec2(-95, 30), Vec2(90, 90)), s.icon,
             Color::White())
        ->preserveAspect = true;
    Label("Title", t, Vec2(45, 62), Vec2(200, 50), 36)->text = Strings::Get(s.title);
    Text* level = Label("CurrentLevel", t, Vec2(45, 18), Vec2(200, 44), 34, kLocked);
    // A starting text only; the label is handed to the controller below.
    level->text = Strings::Format("level.n", {"0"});
    Text* power = Label("CurrentPower", t, Vec2(45, -24), Vec2(200, 44), 40, Palette::kGold);
    RectTransform* back = Widget("ProgressBar", t, Vec2(0.5f, 0.5f), Vec2(0, -70), Vec2(260, 36));
    AddImage(back, "rounded", kBlueprintBarBack);
    Image* fill = AddImage(Stretch("Fill", back->transform()), "rounded", kBar);
    // Progress is shown by how much of the image is drawn, not by resizing it, so the rounded
    // sprite can stay stretched over the whole bar.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    Text* stars = Label("Stars", back->transform(), Vec2(0, 0), Vec2(260, 36), 28);

    // Sits above the card: centred 170 up and 120 high it spans 110 to 230, which leaves 10 units
    // over the card's top edge at 100.
    RectTransform* info = Widget("UpgradeInfo", t, Vec2(0.5f, 0.5f), Vec2(0, 170), Vec2(300, 120));
    AddImage(info, "rounded", kInfo);
    Label("Arrow", info->transform(), Vec2(0, 28), Vec2(60, 40), 34)->text = "▲";
    Text* nextLevel = Label("NextLevel", info->transform(), Vec2(-70, -18), Vec2(150, 50), 34);
    Text* nextPower =
        Label("NextPower", info->transform(), Vec2(75, -18), Vec2(140, 50), 38, Palette::kGold);

    auto* b = card->gameObject()->AddComponent<BlueprintController>();
    // The controller keeps the address of the remote value rather than a copy, so the value has to
    // stay in place for as long as the card exists.
    b->remotePowerMultiplier =
        &GameAssets::Instance().RemoteFloat("remoteBlueprintPowerMultiplier");
    // The object is shared per part kind, so these writes reach everyone who uses the same kind.
    // Two sections of one kind would overwrite each other's growth values here.
    BlueprintEconomySO& economy = BlueprintEconomySO::Shared(s.kind);
    economy.initialMaxStars = s.initialMaxStars;
    economy.maxStarsMultiplier = s.maxStarsMultiplier;
    economy.initialPower = s.initialPower;
    economy.powerMultiplier = s.powerMultiplier;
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
    // The card and its bar each get their own animator, so a level-up and a progress step can play
    // independently. Both last `animsDuration`, the same time the controller is given.
    b->levelUpAnimator = TriggerAnimator(card->gameObject(), "levelup", animsDuration);
    b->progressAnimator = TriggerAnimator(back->gameObject(), "progress", animsDuration);
    return b;
}

// The garage's button in the right column, under the settings button: the blueprint icon, the star
// count badge (second child, its first child the count) and the title.
void GarageButton(Transform* uiRoot) {
    Transform* ingame = uiRoot->Find("Screens/Ingame");
    // Under the in-game screen the button is hidden along with that screen; the UI root is the
    // fallback when the path is not found.
    Transform* parent = ingame ? ingame : uiRoot;
    RectTransform* holder = Stretch("BlueprintButtonHolder", parent);
    // Hung from the top right corner: with its centre 120 units in and a width of 170, the button
    // ends 35 units from the edge.
    RectTransform* rt = Widget("BlueprintButton", holder->transform(), Vec2(1, 1), Vec2(-120, -760),
                               Vec2(170, 170));
    AddImage(rt, "rounded", Palette::kBlue, true);
    rt->gameObject()->AddComponent<Button>();
    AddImage(Widget("Icon", rt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 20), Vec2(90, 90)),
             "icon/fueltank/5", Color::White())
        ->preserveAspect = true;
    // The badge must stay the second child, so the icon has to be added before it and the title
    // after it.
    RectTransform* badge =
        Widget("PlaceholderStar2", rt->transform(), Vec2(0, 1), Vec2(6, -6), Vec2(80, 80));
    AddImage(badge, "star", Palette::kGold);
    Label("Count", badge->transform(), Vec2(0, -4), Vec2(110, 50), 30, Color{0.3f, 0.2f, 0.05f, 1});
    Label("Title", rt->transform(), Vec2(0, -52), Vec2(160, 50), 38)->text =
        Strings::Get("blueprint.title");
    // A static member, so building the scene again replaces the button of the earlier build.
    BlueprintManager::blueprintButton = rt->gameObject();
    rt->gameObject()->SetActive(false);  // shown by the manager once a star is owned
}

}  // namespace

// Does nothing when `uiRoot` is null. `settings` must hold exactly three sections, each with a
// non-empty outline: the arrays below have three slots that are all used, and the light position
// divides by the number of points. BlueprintContent::Parse delivers both.
void BuildBlueprints(InstanceManager::Managers& managers, Transform* uiRoot,
                     const BlueprintSettings& settings) {
    if (!uiRoot) return;
    const std::vector<BlueprintSection>& sections = settings.sections;
    const float animsDuration = settings.animsDuration;

    GarageButton(uiRoot);

    // The rocket's side of the screen: the blueprint camera, the dark backdrop, the section
    // outlines and their lights, at the rocket's foot.
    GameObject* camGo = NewObject("BlueprintCamera");
    camGo->transform()->SetPosition(settings.cameraPosition);
    // The position has to be set first, because the view direction is worked out from where the
    // camera stands.
    camGo->transform()->LookAt(settings.cameraLookAt);
    auto* camera = camGo->AddComponent<Camera>();
    camera->fieldOfView = settings.cameraFov;
    camera->SetEnabled(false);

    GameObject* dark = NewObject("DarknessPlane");
    dark->transform()->SetPosition(settings.darknessPosition);
    dark->transform()->SetLocalScale(settings.darknessScale);
    auto* darkRenderer = dark->AddComponent<MeshRenderer>();
    darkRenderer->mesh = render::MeshLibrary::Get("quad");
    // An unlit material keeps the backdrop at its own colour, unaffected by the section lights
    // created below.
    auto darkMat = std::make_shared<Material>("Unlit", "blueprint_darkness");
    const Vec3 dc = settings.darknessColor;
    darkMat->SetColor(Material::kBaseColor, Color{dc.x, dc.y, dc.z, 1});
    darkRenderer->SetSharedMaterials({darkMat});
    dark->SetActive(false);

    GameObject* rayGo = NewObject("BlueprintRaycaster");
    auto* raycaster = rayGo->AddComponent<BlueprintRaycaster>();
    raycaster->raycastCamera = camera;
    raycaster->darknessPlane = dark->transform();
    // The mask and the layer given to each outline object below must name the same layer, or the
    // raycaster would pass over the outlines.
    raycaster->layerMask = Layers::Mask(Layers::Rocket);
    PolygonCollider2D* colliders[3] = {};
    Light* lights[3] = {};
    for (size_t i = 0; i < sections.size(); ++i) {
        GameObject* go = NewObject(sections[i].name + "Outline", rayGo->transform());
        go->layer = Layers::Rocket;
        colliders[i] = go->AddComponent<PolygonCollider2D>();
        // The points are used unchanged. The raycaster's object is left at its default transform,
        // so the outline's local coordinates are also world coordinates.
        colliders[i]->points = sections[i].outline;
        // The light goes to the average of the corners. For the built-in engine outline the y
        // values -0.4, -0.4, 2 and 2 give 0.8, so the light stands at (0, 0.8, -2). This is not
        // the centre of the area: extra points along one edge pull the light towards it.
        Vec2 mean(0, 0);
        for (const Vec2& p : sections[i].outline) mean += p;
        mean /= static_cast<float>(sections[i].outline.size());
        GameObject* lightGo = NewObject(sections[i].name + "Light", rayGo->transform());
        // A negative z puts the light in front of the rocket, on the side where the built-in
        // camera stands at z -10.5.
        lightGo->transform()->SetLocalPosition(Vec3(mean.x, mean.y, -2.f));
        lights[i] = lightGo->AddComponent<Light>();
        lights[i]->type = LightType::Point;
        lights[i]->color = Color{0.55f, 0.8f, 1, 1};
        lights[i]->intensity = 2.5f;
        lights[i]->range = 4.f;
    }
    // From here on the index becomes a named role, so this mapping must match the section order
    // that Parse sets up.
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
    manager->lightsLerpSpeed = settings.lightsLerpSpeed;
    manager->cameraDuration = settings.cameraDuration;
    GameObject* canvasGo = NewObject("BlueprintCanvas", root->transform());
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = kBlueprintOrder;
    // Only the Canvas component is disabled; its object stays active.
    canvas->SetEnabled(false);
    manager->blueprintCanvas = canvas;
    Transform* ct = canvasGo->transform();

    BlueprintController* cards[3] = {};
    for (size_t i = 0; i < sections.size(); ++i) cards[i] = Card(sections[i], ct, animsDuration);
    // Same index order as the colliders and lights above, so that card, outline and light of one
    // part belong together.
    manager->heatShieldBlueprint = cards[0];
    manager->fuelTankBlueprint = cards[1];
    manager->engineBlueprint = cards[2];

    // Top: return and the hint.
    RectTransform* ret = Widget("ReturnButton", ct, Vec2(0, 1), Vec2(120, -150), Vec2(150, 150));
    AddImage(ret, "circle", Palette::kOrange, true);
    Label("Arrow", ret->transform(), Vec2(0, 4), Vec2(150, 150), 80)->text = "←";
    manager->returnButton = ret->gameObject()->AddComponent<Button>();
    // The lambda holds a bare pointer, so the manager must be alive whenever the click arrives.
    manager->returnButton->onClick.AddListener([manager] { manager->PressedReturn(); }, manager);
    // Switched off separately from the canvas, so enabling the canvas alone does not bring the
    // button up.
    ret->gameObject()->SetActive(false);
    Text* guide = Label("GuideText", ct, Vec2(80, 810), Vec2(760, 110), 46);
    guide->text = Strings::Get("blueprint.guide");
    manager->guideText = guide->gameObject();

    // Bottom: the star pile with its count, or the extra star for a video when none is left.
    RectTransform* pile = Widget("StarPile", ct, Vec2(0.5f, 0), Vec2(0, 240), Vec2(460, 220));
    // The placeholder carries the pile's plate, so both go when no star is left.
    RectTransform* place = Widget("PlaceholderStar", pile->transform(), Vec2(0.5f, 0.5f),
                                  Vec2(-70, 0), Vec2(170, 170));
    // The plate is shifted by +70 to cancel the placeholder's own -70, so it lies centred on the
    // pile and, at 460 x 220, covers it exactly.
    AddImage(Widget("Back", place->transform(), Vec2(0.5f, 0.5f), Vec2(70, 0), Vec2(460, 220)),
             "rounded", kInfo);
    // A faint star that marks the resting place and remains visible while the real star is dragged
    // away.
    AddImage(Stretch("Slot", place->transform()), "star", Color{1, 1, 1, 0.25f});
    manager->placeholderStar = place->transform();
    // The count hangs on the pile and not on the placeholder, so hiding the placeholder does not
    // hide it.
    manager->starCountText = Label("StarCount", pile->transform(), Vec2(120, 0), Vec2(180, 110), 72,
                                   Palette::kGold, TextAlignment::MiddleLeft);
    // Has the placeholder's position and size, so at rest it covers the slot. As a sibling and not
    // a child it can be moved without dragging the slot and plate along.
    RectTransform* star =
        Widget("DraggingStar", pile->transform(), Vec2(0.5f, 0.5f), Vec2(-70, 0), Vec2(170, 170));
    AddImage(star, "star", Palette::kGold, true);
    star->gameObject()->AddComponent<BlueprintStarGrab>()->manager = manager;
    manager->draggingStar = star->transform();

    // Occupies the same spot as the pile, 240 above the bottom edge, so the two are meant to be
    // shown in turn. Both are built active; the manager gets this object to switch it.
    RectTransform* claim =
        Widget("ClaimExtraStarButton", ct, Vec2(0.5f, 0), Vec2(0, 240), Vec2(560, 170));
    AddImage(claim, "rounded", Palette::kBlue, true);
    auto* claimButton = claim->gameObject()->AddComponent<Button>();
    claimButton->onClick.AddListener([manager] { manager->PressedClaim(); }, manager);
    RectTransform* ad =
        Widget("AdBadge", claim->transform(), Vec2(0.5f, 0.5f), Vec2(-200, 0), Vec2(90, 90));
    AddImage(ad, "circle", Palette::kOrange);
    Label("Play", ad->transform(), Vec2(0, 0), Vec2(90, 90), 44)->text = "▶";
    Label("Caption", claim->transform(), Vec2(20, 0), Vec2(260, 90), 52)->text =
        Strings::Get("common.free");
    AddImage(Widget("Star", claim->transform(), Vec2(0.5f, 0.5f), Vec2(190, 0), Vec2(100, 100)),
             "star", Palette::kGold);
    manager->claimExtraStarButton = claim->gameObject();
    // "NotReady" shakes the video badge when no video can be shown.
    manager->notReadyAnimator = TriggerAnimator(ad->gameObject(), "NotReady", 0.5f);

    // The garage interface the screen hides while it is open.
    if (Transform* ingame = uiRoot->Find("Screens/Ingame")) {
        // The cockpit is looked up by name, so BuildCockpit has to run earlier for `cockpitPanel`
        // to be set. If a path is not found, the pointer simply keeps its default.
        manager->buttonsCanvas = ingame->gameObject()->GetComponent<Canvas>();
        if (Transform* cockpit = ingame->Find("Cockpit"))
            manager->cockpitPanel = cockpit->gameObject();
    }
    (void)managers;
}
