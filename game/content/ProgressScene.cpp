/*
 * Builds the player's progress objects of the level scene: a high-score line in the world, and an
 * experience bar, a prize popup and an offline-earnings popup on the in-game screen. Each builder
 * creates the widgets, adds the component that drives them and hands it the labels, bars and
 * buttons it will change later. Taps run from a Button listener into that component. Both popups
 * are built closed, at scale 0 and still active. Fixed captions are filled in here, while labels
 * stored on a component are mostly left empty for it to write.
 */
#include "game/content/ProgressScene.h"

#include <string>
#include <type_traits>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/economy/DiamondVipItem.h"
#include "game/economy/EconomyData.h"
#include "game/economy/ExperienceSlider.h"
#include "game/economy/ModuleVipItem.h"
#include "game/economy/MoneyVipItem.h"
#include "game/economy/OfflineEarningManager.h"
#include "game/economy/VipPopupController.h"
#include "game/flight/HighScoreController.h"
#include "game/flow/GarageOnlyWidget.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/ui/Palette.h"
#include "render/mesh/MeshLibrary.h"

using namespace engine;

namespace {

using ui::AddImage;
using ui::Label;
using ui::Palette;
using ui::Stretch;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas: the experience bar sits under the two balances
// at the top (clear of the upgrades button on the right edge); the popups are cards in the
// middle over a dim that takes every touch.
const Color kProgressDim{0, 0, 0, 0.6f};
const Color kTrack{0.78f, 0.82f, 0.92f, 1};
const Color kFill{0.35f, 0.78f, 0.32f, 1};
const Color kProgressGold{1, 0.78f, 0.2f, 1};
const Color kPrize{0.84f, 0.88f, 0.98f, 1};

// Shared by the two buttons that lead to ClickRewarded. The caller stores the result as its
// notReadyAnimator, so the state and trigger names here must match what those components play.
Animator* ProgressNotReadyAnimator(GameObject* go) {
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Idle");
    animator->AddState("NotReady", 0.5f, "Idle");
    animator->AddTransition("", "NotReady", "NotReady");
    return animator;
}

// A bar: a rounded track with a fill image that the slider stretches.
Slider* Bar(RectTransform* rt, Color fill) {
    AddImage(rt, "rounded", kTrack);
    // The fill is a child stretched over the track, so it has the track's size before the slider
    // starts to resize it.
    RectTransform* fillRt = Stretch("Fill", rt->transform());
    AddImage(fillRt, "rounded", fill);
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    // The bar only displays a value; a touch must not drag it.
    slider->interactable = false;
    slider->fillRect = fillRt;
    // Set after fillRect, so the bar starts empty with its fill already attached.
    slider->SetValue(0);
    return slider;
}

// The image takes the touches for the whole plate. The caption box copies sizeDelta, so the rect
// needs a fixed size from Widget; a stretched rect would not carry its real size there. The button
// comes back without a listener, which the caller must add.
Button* AddButton(RectTransform* rt, Color color, const std::string& caption, float fontSize) {
    AddImage(rt, "rounded", color, true);
    Text* label =
        Label("Caption", rt->transform(), Vec2(0, 0), rt->sizeDelta(), fontSize, Color::White());
    label->text = caption;
    label->effects = Palette::kOnButton;
    return rt->gameObject()->AddComponent<Button>();
}

// A small "play" badge on a button that needs a video.
void AdBadge(RectTransform* button) {
    // Anchored to the top right corner, so the badge keeps its place there whatever size the
    // button has.
    RectTransform* ad =
        Widget("AdBadge", button->transform(), Vec2(1, 1), Vec2(-30, -30), Vec2(60, 60));
    AddImage(ad, "circle", Palette::kBlue);
    Label("Play", ad->transform(), Vec2(0, 0), Vec2(60, 60), 28, Color::White())->text = "▶";
}

// The manager lives on its own object beside the popup, so scaling the popup to 0 leaves the
// manager's transform alone. It gets the labels, the bar, the animator and the popup root while
// the card is built.
void BuildOfflinePopup(Transform* ingameScreen) {
    GameObject* managerGo = NewObject("OfflineEarningManager", ingameScreen);
    auto* manager = managerGo->AddComponent<OfflineEarningManager>();
    manager->minTakePartCount = EconomyData::Shared().OfflineMinTakePartCount();
    manager->maxTakePartCount = EconomyData::Shared().OfflineMaxTakePartCount();

    RectTransform* popup = Stretch("OfflinePopup", ingameScreen);
    AddImage(popup, "", kProgressDim, true);
    RectTransform* card =
        Widget("Card", popup->transform(), Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(900, 980));
    AddImage(card, "rounded", Palette::kCard, true);
    Transform* c = card->transform();
    Label("Title", c, Vec2(0, 390), Vec2(800, 110), 76, Palette::kInk)->text =
        Strings::Get("offline.title");
    Label("Note", c, Vec2(0, 290), Vec2(800, 70), 40, Palette::kInk)->text =
        Strings::Get("offline.note");
    // Left without text, like the money label below: both amounts are the manager's to write.
    manager->currentHours = Label("Hours", c, Vec2(0, 180), Vec2(700, 90), 60, Palette::kInk);
    RectTransform* barRt = Widget("HoursSlider", c, Vec2(0.5f, 0.5f), Vec2(0, 90), Vec2(700, 50));
    manager->hoursSlider = Bar(barRt, kFill);
    Label("Cap", c, Vec2(0, 30), Vec2(700, 50), 34, Palette::kInk)->text =
        Strings::Get("offline.cap");
    RectTransform* coin = Widget("Coin", c, Vec2(0.5f, 0.5f), Vec2(-190, -80), Vec2(110, 110));
    AddImage(coin, "coin", Color::White());
    manager->moneyText = Label("Money", c, Vec2(60, -80), Vec2(400, 120), 84, Palette::kGoldInk);

    RectTransform* claim3x = Widget("Claim3x", c, Vec2(0.5f, 0.5f), Vec2(0, -240), Vec2(560, 150));
    Button* triple = AddButton(claim3x, Palette::kGreen, Strings::Get("offline.claim_triple"), 60);
    AdBadge(claim3x);
    manager->claim3x = triple;
    manager->notReadyAnimator = ProgressNotReadyAnimator(claim3x->gameObject());
    // The lambda holds a raw pointer that is good only as long as the manager lives; the manager
    // is also passed to AddListener as the second argument. The plain claim below is wired the
    // same way but to ClickClaim, and carries no badge.
    triple->onClick.AddListener([manager] { manager->ClickRewarded(); }, manager);

    RectTransform* claim = Widget("Claim", c, Vec2(0.5f, 0.5f), Vec2(0, -390), Vec2(400, 100));
    Button* plain = AddButton(claim, Palette::kGrey, Strings::Get("offline.claim"), 44);
    plain->onClick.AddListener([manager] { manager->ClickClaim(); }, manager);

    // The root holds both the dim and the card, so one scale opens or closes them together.
    manager->earningPopup = popup->gameObject();
    popup->transform()->SetLocalScale(Vec3(0));
}

// Item must derive from VipItemBase and offer onSelected, prizeText and OnItemClick. The cards are
// 260 wide and the callers place them 300 apart, which leaves a gap of 40 between neighbours.
template <class Item>
Item* PrizeCard(const std::string& name, Transform* parent, float x, const std::string& sprite,
                VipPopupController* controller) {
    RectTransform* rt = Widget(name, parent, Vec2(0.5f, 0.5f), Vec2(x, 60), Vec2(260, 340));
    AddImage(rt, "rounded", kPrize, true);
    RectTransform* iconRt =
        Widget("Icon", rt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 40), Vec2(170, 170));
    Image* icon = AddImage(iconRt, sprite, Color::White());
    auto* item = rt->gameObject()->AddComponent<Item>();
    // The controller is held through a Ref that is tested at the moment of the call, so a
    // selection arriving after the controller is gone does nothing.
    item->onSelected = [popup = engine::Ref<VipPopupController>(controller)](VipItemBase* card) {
        if (popup) popup->SetSelectedVipItemBase(card);
    };
    item->prizeText =
        Label("Prize", rt->transform(), Vec2(0, -110), Vec2(240, 80), 48, Palette::kInk);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([item] { item->OnItemClick(); }, item);
    // Has to be a compile-time branch: the other item types are then free to lack icon and
    // moduleData. They keep the sprite passed in, while the module card gets its image to change
    // later.
    if constexpr (std::is_same_v<Item, ModuleVipItem>) {
        item->icon = icon;
        item->moduleData = &ModuleDataSO::Shared();
    }
    return item;
}

// Works in two steps: the player picks a prize card, which reports to the controller, and then the
// claim buttons appear. The controller is added before the cards because PrizeCard needs it.
void BuildVipPopup(Transform* ingameScreen) {
    RectTransform* popup = Stretch("VipPopup", ingameScreen);
    AddImage(popup, "", kProgressDim, true);
    RectTransform* card =
        Widget("Card", popup->transform(), Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(960, 1000));
    AddImage(card, "rounded", Palette::kCard, true);
    Transform* c = card->transform();
    auto* controller = card->gameObject()->AddComponent<VipPopupController>();
    Label("Title", c, Vec2(0, 400), Vec2(860, 110), 76, Palette::kInk)->text =
        Strings::Get("vip.title");
    // Created before the warning label at the same position, so that the text is drawn over the
    // plate.
    RectTransform* warningBack =
        Widget("WarningPlate", c, Vec2(0.5f, 0.5f), Vec2(0, 290), Vec2(600, 76));
    AddImage(warningBack, "rounded", Palette::kInk);
    controller->warningText = Label("Warning", c, Vec2(0, 290), Vec2(860, 70), 44, Color::White());
    controller->warningText->text = Strings::Get("vip.pick_one");

    // The list order matches the cards from left to right: module, money, diamond.
    controller->vipItems.push_back(
        PrizeCard<ModuleVipItem>("ModuleItem", c, -300, "icon/booster/1", controller));
    controller->vipItems.push_back(PrizeCard<MoneyVipItem>("MoneyItem", c, 0, "coin", controller));
    controller->vipItems.push_back(
        PrizeCard<DiamondVipItem>("DiamondItem", c, 300, "diamond", controller));

    // Resting scale 0: the buttons come in once a prize is picked (scaled to 2.38).
    RectTransform* claimAll = Widget("ClaimAll", c, Vec2(0.5f, 0.5f), Vec2(0, -230), Vec2(230, 60));
    // Size and font are small because of the later scaling: at 2.38 the 230 x 60 plate becomes
    // about 547 x 143 and the caption about 62.
    Button* all = AddButton(claimAll, Palette::kGreen, Strings::Get("vip.claim_all"), 26);
    // A child of the claim button, so the two scales multiply. With the button at 2.38, a scale of
    // 1 here would make the circle about 619 wide; it needs a much smaller one.
    RectTransform* notReady =
        Widget("NotReady", claimAll->transform(), Vec2(1, 1), Vec2(0, 0), Vec2(260, 260));
    AddImage(notReady, "circle", Palette::kBlue);
    Label("Play", notReady->transform(), Vec2(0, 0), Vec2(260, 260), 120, Color::White())->text =
        "▶";
    controller->claimAllButton = claimAll;
    controller->notReady = notReady;
    controller->notReadyAnimator = ProgressNotReadyAnimator(claimAll->gameObject());
    all->onClick.AddListener([controller] { controller->ClickRewarded(); }, controller);

    RectTransform* claim = Widget("Claim", c, Vec2(0.5f, 0.5f), Vec2(0, -380), Vec2(150, 44));
    Button* one = AddButton(claim, Palette::kGrey, Strings::Get("vip.claim"), 24);
    controller->claimButton = claim;
    one->onClick.AddListener([controller] { controller->ClickClaim(); }, controller);
    // The badge is zeroed as well as its parent, so it stays hidden when the button grows until it
    // is scaled itself.
    for (RectTransform* rt : {claimAll, notReady, claim}) rt->transform()->SetLocalScale(Vec3(0));

    // Both fields name the same object, the root with the dim and the card.
    controller->vipPopup = popup->gameObject();
    controller->popupController = popup->gameObject();
    // Closed is scale 0, not inactive: the controller and the cards must hear the box's tap.
    popup->transform()->SetLocalScale(Vec3(0));
}

void BuildExperienceSlider(Transform* ingameScreen) {
    RectTransform* root =
        Widget("Experience", ingameScreen, Vec2(0.5f, 1), Vec2(0, -235), Vec2(600, 90));
    Transform* r = root->transform();
    root->gameObject()->AddComponent<GarageOnlyWidget>();
    RectTransform* barRt = Widget("Bar", r, Vec2(0.5f, 0.5f), Vec2(40, -10), Vec2(420, 40));
    Slider* slider = Bar(barRt, kProgressGold);
    auto* exp = barRt->gameObject()->AddComponent<ExperienceSlider>();
    exp->slider = slider;
    RectTransform* levelRt = Widget("Level", r, Vec2(0.5f, 0.5f), Vec2(-240, -10), Vec2(120, 70));
    AddImage(levelRt, "rounded", Palette::kInk);
    exp->level = Label("Text", levelRt->transform(), Vec2(0, 0), Vec2(120, 70), 30, Color::White());
    // The two numbers are 200 wide with centres 200 apart, so they meet at the slash without
    // overlapping. They are added after the fill, which puts them on top of it.
    exp->expTxt = Label("Exp", barRt->transform(), Vec2(-100, 0), Vec2(200, 40), 28, Palette::kInk);
    exp->requireExpTxt =
        Label("Require", barRt->transform(), Vec2(100, 0), Vec2(200, 40), 28, Palette::kInk);
    Label("Slash", barRt->transform(), Vec2(0, 0), Vec2(30, 40), 28, Palette::kInk)->text = "/";
}

void BuildHighScoreLine() {
    GameObject* line = NewObject("HighScoreLine");
    // Resting scale 0: a player without a record sees no line.
    line->transform()->SetLocalScale(Vec3(0));
    auto* controller = line->AddComponent<HighScoreController>();
    GameObject* bar = NewObject("Bar", line->transform());
    // The stretch sits on a child because scale is inherited: on the line itself it would flatten
    // the label and the confetti too.
    bar->transform()->SetLocalScale(Vec3(14, 0.06f, 0.06f));
    bar->AddComponent<MeshRenderer>()->mesh = render::MeshLibrary::Get("cube");
    GameObject* canvasGo = NewObject("Canvas", line->transform());
    // Under the line, in the middle and a little towards the camera: once beaten the line rides
    // at the top of the view, clear of the gauges at the sides, and the rocket's nose passes
    // behind the label instead of covering it.
    canvasGo->transform()->SetLocalPosition(Vec3(0, -0.5f, -1.f));
    // In world space the label's box and font size are world units, hence 6 x 0.8 and 0.5 instead
    // of pixel-like numbers.
    canvasGo->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    controller->highScoreTxt =
        Label("HighScore", canvasGo->transform(), Vec2(0, 0), Vec2(6, 0.8f), 0.5f, kProgressGold);
    controller->highScoreTxt->effects = Palette::kOnScene;
    GameObject* confettiGo = NewObject("Confetti", line->transform());
    auto* ps = confettiGo->AddComponent<ParticleSystem>();
    // A single burst that waits to be started: 0.4 s at 200 per second gives about 80 pieces, and
    // the last ones fade 1.6 s after the start.
    ps->main.playOnAwake = false;
    ps->main.loop = false;
    ps->main.duration = 0.4f;
    ps->main.startLifetime = 1.2f;
    ps->main.startSpeed = 6;
    ps->main.startSize = 0.25f;
    ps->main.startColor = kProgressGold;
    ps->emission.rateOverTime = 200;
    ps->shape.angle = 60;
    controller->confetti = ps;
}

}  // namespace

void BuildProgress(InstanceManager::Managers&, Transform* ingameScreen) {
    // Needs no screen, so it is built even when ingameScreen is null; the null check then skips
    // the three widgets that hang under it.
    BuildHighScoreLine();
    if (!ingameScreen) return;
    BuildExperienceSlider(ingameScreen);
    BuildVipPopup(ingameScreen);
    // Built last, as the later sibling, so it is drawn over the VIP popup if both are open.
    BuildOfflinePopup(ingameScreen);
}
