#include "game/content/PlanetPopupScene.h"

#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/RootUIBase.h"
#include "game/flight/PlanetManager.h"
#include "game/flow/ClaimArcController.h"
#include "game/flow/Managers.h"
#include "game/garage/ModuleDataSO.h"
#include "game/planets/PlanetPopupManager.h"

using namespace engine;

namespace {

using ui::Stretch;
using ui::AddImage;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas of a phone held upright: the discovery card in the
// upper half, the claim arc with its buttons in the lower half within reach of the thumb.
const Color kDim{0.02f, 0.03f, 0.08f, 0.8f};
const Color kPanel{0.1f, 0.13f, 0.24f, 0.97f};
const Color kRow{0.17f, 0.21f, 0.36f, 1};
const Color kGold{1, 0.86f, 0.3f, 1};
const Color kGreen{0.2f, 0.72f, 0.32f, 1};
const Color kOrange{0.96f, 0.42f, 0.14f, 1};
const Color kZoneLow{0.32f, 0.38f, 0.58f, 1};
const Color kSoft{0.75f, 0.8f, 0.92f, 1};
const Color kXp{0.35f, 0.7f, 1, 1};

Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, float fontSize,
            const std::string& text, Color color = Color::White(),
            TextAlignment align = TextAlignment::MiddleCenter) {
    RectTransform* rt = Widget(name, parent, Vec2(0.5f, 0.5f), pos, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = align;
    label->raycastTarget = false;
    label->text = text;
    label->color = color;
    return label;
}

Button* PlainButton(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color,
                    const std::string& caption, float fontSize) {
    RectTransform* rt = Widget(name, parent, Vec2(0.5f, 0.5f), pos, size);
    AddImage(rt, "rounded", color, true);
    Label("Caption", rt->transform(), Vec2(0, 0), size, fontSize, caption);
    return rt->gameObject()->AddComponent<Button>();
}

// One column of the part levels: the part's icon over its level label.
void PartColumn(const std::string& name, Transform* row, float x, const std::string& caption,
                Image*& image, Text*& level) {
    RectTransform* col = Widget(name, row, Vec2(0.5f, 0.5f), Vec2(x, 0), Vec2(250, 230));
    AddImage(col, "rounded", kRow);
    Label("Kind", col->transform(), Vec2(0, 88), Vec2(240, 44), 32, caption, kSoft);
    image =
        AddImage(Widget("Icon", col->transform(), Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(120, 120)),
                 "", Color::White());
    level = Label("Level", col->transform(), Vec2(0, -82), Vec2(240, 56), 44, "等级 1", kGold);
}

// The arc of the claim multipliers: x2 | x3 | x4 | x3 | x2 on a fan above the needle's pivot.
ClaimArcController* BuildArc(Transform* window) {
    RectTransform* arcRt = Widget("Arc", window, Vec2(0.5f, 0.5f), Vec2(0, -590), Vec2(960, 700));
    AddImage(arcRt, "rounded", kPanel);
    auto* arc = arcRt->gameObject()->AddComponent<ClaimArcController>();
    arc->speed = 2.6f;
    arc->remoteNoThanksDelay = &GameAssets::Instance().RemoteFloat("remoteNoThanksDelay");
    Label("Title", arcRt->transform(), Vec2(0, 312), Vec2(860, 56), 42, "停在中间奖励更多", kSoft);

    const Vec2 pivotPos(0, -80);
    const float radius = 310;
    struct Zone {
        int index;
        float centre;
        float width;
        const char* caption;
    } zones[] = {{0, -30.5f, 15, "x2"},
                 {2, -15.35f, 15.3f, "x3"},
                 {4, 0, 15.4f, "x4"},
                 {3, 15.35f, 15.3f, "x3"},
                 {1, 30.5f, 15, "x2"}};
    for (const Zone& z : zones) {
        const float rad = z.centre * kDeg2Rad;
        const float chord = 2 * radius * std::sin(z.width * kDeg2Rad * 0.5f) - 6;
        RectTransform* rt = Widget(
            "Zone" + std::to_string(z.index), arcRt->transform(), Vec2(0.5f, 0.5f),
            pivotPos + Vec2(radius * std::sin(rad), radius * std::cos(rad)), Vec2(chord, 92));
        rt->transform()->SetLocalEulerAngles(Vec3(0, 0, -z.centre));
        arc->multipliers[static_cast<size_t>(z.index)] = AddImage(rt, "rounded", kZoneLow);
        Label("Caption", rt->transform(), Vec2(0, 0), Vec2(chord, 80), 44, z.caption,
              Color{0.08f, 0.1f, 0.2f, 1});
    }
    RectTransform* pivot =
        Widget("Pivot", arcRt->transform(), Vec2(0.5f, 0.5f), pivotPos, Vec2(10, 10));
    AddImage(Widget("Needle", pivot->transform(), Vec2(0.5f, 0.5f), Vec2(0, 125), Vec2(60, 250)),
             "arrow", kGold);
    AddImage(Widget("Hub", arcRt->transform(), Vec2(0.5f, 0.5f), pivotPos, Vec2(60, 60)), "circle",
             kGold);
    arc->cursorPivot = pivot->transform();

    Button* claim = PlainButton("ClaimButton", arcRt->transform(), Vec2(0, -180), Vec2(600, 130),
                                kGreen, "", 56);
    arc->claimButton = claim;
    arc->targetText = claim->transform()->Find("Caption")->gameObject()->GetComponent<Text>();
    arc->textFormat = "领取 {0}";
    arc->targetText->text = "领取";
    RectTransform* badge =
        Widget("AdBadge", claim->transform(), Vec2(1, 1), Vec2(-30, -30), Vec2(64, 64));
    AddImage(badge, "circle", kOrange);
    Label("Play", badge->transform(), Vec2(0, 0), Vec2(64, 64), 30, "▶");
    auto* notReady = claim->gameObject()->AddComponent<Animator>();
    notReady->AddState("Idle");
    notReady->AddState("NotReady", 0.5f, "Idle");
    notReady->AddTransition("", "NotReady", "NotReady");
    arc->notReadyAnimator = notReady;
    claim->onClick.AddListener([arc] { arc->PressedClaim(); }, arc);

    Button* noThanks = PlainButton("NoThanksButton", arcRt->transform(), Vec2(0, -296),
                                   Vec2(360, 80), Color{1, 1, 1, 0.08f}, "不用了", 44);
    noThanks->transform()->Find("Caption")->gameObject()->GetComponent<Text>()->color = kSoft;
    arc->noThanksButton = noThanks;
    noThanks->onClick.AddListener([arc] { arc->PressedNoThanks(); }, arc);
    return arc;
}

}  // namespace

void BuildPlanetPopup(InstanceManager::Managers& managers, Transform* screensRoot) {
    if (!screensRoot) {
        Log::Error("BuildPlanetPopup: no screens root; no discovery popup built");
        return;
    }
    GameObject* root = NewObject("PlanetPopup", screensRoot);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 30;
    // A layer of the Ingame screen: the screen manager shows it in that state only (the popup
    // opens while the game is Ingame, after a landing).
    root->AddComponent<Orrinth::Scripts::UIRoots::RootUIBase>()->gameState =
        Orrinth::Scripts::Managers::GameState::Ingame;
    auto* popup = root->AddComponent<PlanetPopupManager>();
    popup->planetsData = managers.planetManager ? managers.planetManager->planetsData : nullptr;
    popup->moduleData = &ModuleDataSO::Shared();

    RectTransform* window = Stretch("Window", root->transform());
    popup->popup = window->transform();
    AddImage(Stretch("Dim", window->transform()), "", kDim, true);

    RectTransform* card =
        Widget("Card", window->transform(), Vec2(0.5f, 0.5f), Vec2(0, 330), Vec2(960, 1020));
    AddImage(card, "rounded", kPanel);
    Transform* c = card->transform();

    RectTransform* iconRt = Widget("Icon", c, Vec2(0.5f, 0.5f), Vec2(0, 330), Vec2(300, 300));
    AddImage(Widget("Glow", iconRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(380, 380)),
             "glow", Color{0.55f, 0.75f, 1, 0.45f});
    popup->planetIcon = AddImage(
        Widget("Planet", iconRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(280, 280)),
        "icon/planet/1", Color::White());

    RectTransform* nameRt = Widget("Name", c, Vec2(0.5f, 0.5f), Vec2(0, 140), Vec2(900, 90));
    popup->planetName = nameRt->gameObject()->AddComponent<Text>();
    popup->planetName->fontSize = 64;
    popup->planetName->color = kGold;
    popup->planetName->raycastTarget = false;

    RectTransform* levels = Widget("Levels", c, Vec2(0.5f, 0.5f), Vec2(0, -45), Vec2(900, 240));
    PartColumn("Booster", levels->transform(), -290, "推进器", popup->boosterImage,
               popup->boosterLevel);
    PartColumn("FuelTank", levels->transform(), 0, "燃料箱", popup->fuelTankImage,
               popup->fuelTankLevel);
    PartColumn("HeatShield", levels->transform(), 290, "隔热罩", popup->heatShieldImage,
               popup->heatShieldLevel);

    RectTransform* scoreRt = Widget("Score", c, Vec2(0.5f, 0.5f), Vec2(0, -250), Vec2(600, 140));
    popup->scoreText = scoreRt->gameObject()->AddComponent<Text>();
    popup->scoreText->fontSize = 76;
    popup->scoreText->raycastTarget = false;
    popup->scoreText->text = "<size= 60%><color=green>成绩</color></size>\n0m";

    RectTransform* xp = Widget("Experience", c, Vec2(0.5f, 0.5f), Vec2(0, -365), Vec2(860, 60));
    Label("Caption", xp->transform(), Vec2(-370, 0), Vec2(110, 60), 36, "经验", kXp);
    RectTransform* bar =
        Widget("Slider", xp->transform(), Vec2(0.5f, 0.5f), Vec2(10, 0), Vec2(520, 36));
    AddImage(bar, "rounded", kRow);
    RectTransform* fill = Stretch("Fill", bar->transform());
    AddImage(fill, "rounded", kXp);
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->interactable = false;
    slider->SetValue(0.2f);
    popup->xpSlider = slider;
    popup->xpAmountText =
        Label("Amount", xp->transform(), Vec2(350, 0), Vec2(160, 60), 38, "0", kXp);

    RectTransform* rewards = Widget("Rewards", c, Vec2(0.5f, 0.5f), Vec2(0, -450), Vec2(860, 90));
    AddImage(Widget("Coin", rewards->transform(), Vec2(0.5f, 0.5f), Vec2(-300, 0), Vec2(70, 70)),
             "coin", Color::White());
    popup->bonusText = Label("Bonus", rewards->transform(), Vec2(-150, 0), Vec2(220, 80), 54, "0",
                             kGold, TextAlignment::MiddleLeft);
    AddImage(Widget("Diamond", rewards->transform(), Vec2(0.5f, 0.5f), Vec2(110, 0), Vec2(70, 70)),
             "diamond", Color::White());
    popup->diamondText = Label("Diamonds", rewards->transform(), Vec2(260, 0), Vec2(220, 80), 54,
                               "0", Color{0.6f, 0.9f, 1, 1}, TextAlignment::MiddleLeft);

    ClaimArcController* arc = BuildArc(window->transform());
    popup->claimMultiplier = arc;
    arc->onClaim.AddListener([popup](int m) { popup->Claim(m); }, popup);

    popup->popupScaleElements = {iconRt,
                                 nameRt,
                                 levels,
                                 scoreRt,
                                 xp,
                                 rewards,
                                 arc->gameObject()->GetComponent<RectTransform>()};
}
