/*
 * Builds the garage's upgrade button, the dimmer and the popup card under one root that fills the
 * in-game screen. The panel controller on that root receives pointers to the parts it drives, and
 * the open, close and free diamonds buttons call back into it. Each row carries its own upgrade
 * component, wired to its labels, its panels and a shared multiplier value, and the panel gets the
 * list of these components. Texts left empty here are handed over through those pointers to be
 * filled later.
 */
#include "game/content/UpgradeScene.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/economy/IncomeUpgrade.h"
#include "game/economy/ModuleBaseLevelUpgrade.h"
#include "game/economy/OfflineEarningUpgrade.h"
#include "game/economy/UpgradePanelController.h"
#include "game/ui/Palette.h"

using namespace engine;

namespace {

using ui::AddImage;
using ui::Label;
using ui::Palette;
using ui::Stretch;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas of a phone held upright: the garage button sits
// on the right edge under the diamond balance (what the upgrades cost), the popup is a tall
// card in the middle with one row per upgrade and the free diamonds at its foot.
constexpr float kUpgradePopupWidth = 960;
constexpr float kUpgradePopupHeight = 1320;
// Leaves a margin of 40 on both sides of the 960 wide card.
constexpr float kRowWidth = 880;
// The rows are placed 300 apart, so this height leaves a gap of 30 between them; a taller row
// needs new y values in the popup's list too.
constexpr float kRowHeight = 270;

// States are linked by name: the names passed with NotReady and with the transition repeat those
// of the AddState calls, so a renamed state has to change in all of these places.
Animator* UpgradeNotReadyAnimator(GameObject* go) {
    auto* animator = go->AddComponent<Animator>();
    animator->AddState("Idle");
    animator->AddState("NotReady", 0.5f, "Idle");
    animator->AddTransition("", "NotReady", "NotReady");
    return animator;
}

// One upgrade row: icon, name, level and effect on the left; the buy button with its price in
// diamonds (or the "maximum" plate) on the right.
template <class Upgrade>
Upgrade* Row(const std::string& name, Transform* popup, float y, const char* title,
             const std::string& icon, FloatValue& multiplier) {
    // Offsets are measured from the row's centre, which reaches 440 to either side. The icon plate
    // spans -425 to -255, the texts -250 to 90 and the buy button 175 to 425, so widening one
    // column means moving its neighbour.
    RectTransform* row =
        Widget(name, popup, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(kRowWidth, kRowHeight));
    AddImage(row, "rounded", Palette::kCardRow);
    Transform* rowT = row->transform();
    RectTransform* plate = Widget("Icon", rowT, Vec2(0.5f, 0.5f), Vec2(-340, 0), Vec2(170, 170));
    AddImage(plate, "circle", Color::White());
    RectTransform* iconRt =
        Widget("Image", plate->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(120, 120));
    // Names starting with "icon/" keep their aspect inside the 120 square, while a plain name such
    // as "coin" is stretched to fill it.
    AddImage(iconRt, icon, Color::White());
    Label("Title", rowT, Vec2(-80, 78), Vec2(340, 70), 50, Palette::kInk, TextAlignment::MiddleLeft)
        ->text = title;
    // Level and info stay empty here; the upgrade component gets both labels below.
    Text* level = Label("Level", rowT, Vec2(-80, 12), Vec2(340, 56), 38, Palette::kPurple,
                        TextAlignment::MiddleLeft);
    Text* info = Label("Info", rowT, Vec2(-80, -72), Vec2(340, 110), 40, Palette::kInk,
                       TextAlignment::MiddleLeft);

    RectTransform* buyRt =
        Widget("BuyButton", rowT, Vec2(0.5f, 0.5f), Vec2(300, 0), Vec2(250, 170));
    // This image alone takes touches in the row. The panels, gem and labels on top of it do not,
    // so a tap on the price still counts for the button.
    AddImage(buyRt, "rounded", Palette::kGreen, true);
    auto* button = buyRt->gameObject()->AddComponent<Button>();
    RectTransform* costRt =
        Widget("CostPanel", buyRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(250, 170));
    Label("Caption", costRt->transform(), Vec2(0, 40), Vec2(230, 60), 42, Color::White())->text =
        Strings::Get("upgrade.buy");
    RectTransform* gem =
        Widget("Diamond", costRt->transform(), Vec2(0.5f, 0.5f), Vec2(-72, -32), Vec2(56, 56));
    AddImage(gem, "diamond", Color::White());
    Text* cost = Label("Cost", costRt->transform(), Vec2(38, -32), Vec2(150, 64), 44,
                       Color::White(), TextAlignment::MiddleLeft);
    // Has the button's full size, so the grey plate can stand in for the green face. It starts
    // hidden, with the cost panel showing.
    RectTransform* maxRt =
        Widget("MaxPanel", buyRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(250, 170));
    AddImage(maxRt, "rounded", Palette::kGrey);
    Label("Caption", maxRt->transform(), Vec2(0, 0), Vec2(230, 70), 44, Color::White())->text =
        Strings::Get("upgrade.maxed");
    maxRt->gameObject()->SetActive(false);

    // The component sits on the buy button's own object, beside the Button that calls it.
    auto* upgrade = buyRt->gameObject()->AddComponent<Upgrade>();
    upgrade->upgradeButton = button;
    upgrade->upgradeButtonLevelText = level;
    upgrade->infoText = info;
    upgrade->costText = cost;
    // Stored by address, so the value must outlive the row.
    upgrade->multiplier = &multiplier;
    upgrade->costPanel = costRt->gameObject();
    upgrade->maxPanel = maxRt->gameObject();
    // The lambda holds a raw pointer and is valid only as long as the upgrade exists.
    button->onClick.AddListener([upgrade] { upgrade->OnClick(); }, upgrade);
    return upgrade;
}

}  // namespace

void BuildUpgrades(InstanceManager::Managers&, Transform* ingameScreen) {
    // Without a screen to attach to, nothing is built.
    if (!ingameScreen) return;
    GameAssets& assets = GameAssets::Instance();
    // Filling the screen makes the root's corners the screen's corners, which the open button
    // relies on: it is pinned to the top right, and its offset of -120 with a width of 190 leaves
    // 25 to the edge.
    RectTransform* root = Stretch("Upgrades", ingameScreen);
    auto* panel = root->gameObject()->AddComponent<UpgradePanelController>();
    Transform* rootT = root->transform();

    // The garage button with its badge counting the affordable upgrades.
    RectTransform* open = Widget("OpenButton", rootT, Vec2(1, 1), Vec2(-120, -340), Vec2(190, 190));
    AddImage(open, "rounded", Palette::kPurple, true);
    auto* openButton = open->gameObject()->AddComponent<Button>();
    RectTransform* arrow =
        Widget("Icon", open->transform(), Vec2(0.5f, 0.5f), Vec2(0, 24), Vec2(96, 96));
    AddImage(arrow, "arrow", Color::White());
    Label("Title", open->transform(), Vec2(0, -58), Vec2(180, 56), 40, Color::White())->text =
        Strings::Get("upgrade.open");
    // The badge is centred 10 inside the button's corner and is 72 wide, so it sticks out by 26 on
    // both sides of that corner.
    RectTransform* alert =
        Widget("Alert", open->transform(), Vec2(1, 1), Vec2(-10, -10), Vec2(72, 72));
    AddImage(alert, "circle", Palette::kRed);
    panel->upgradeAlertText =
        Label("Count", alert->transform(), Vec2(0, 0), Vec2(72, 72), 40, Color::White());
    panel->upgradeAlert = alert->gameObject();
    alert->gameObject()->SetActive(false);
    panel->upgradeButton = open;
    openButton->onClick.AddListener([panel] { panel->OpenPopup(); }, panel);

    // The dimmer keeps touches away from the garage while the popup is open.
    RectTransform* dim = Stretch("Dim", rootT);
    AddImage(dim, "", Color{0, 0, 0, 0.62f}, true);
    panel->backgroundDim = dim->gameObject();
    dim->gameObject()->SetActive(false);

    RectTransform* popup = Widget("Popup", rootT, Vec2(0.5f, 0.5f), Vec2(0, 20),
                                  Vec2(kUpgradePopupWidth, kUpgradePopupHeight));
    // The card takes touches itself, so a tap between the rows ends here and not on what lies
    // behind the popup.
    AddImage(popup, "rounded", Palette::kCard, true);
    // Handed over as a transform, because the closed state is a scale of zero. Unlike the dimmer,
    // the popup object stays active while closed.
    panel->upgradePopup = popup;
    // Closed: shrunk to nothing (a rectangle of no size takes no touch).
    popup->transform()->SetLocalScale(Vec3(0, 0, 0));
    Transform* popupT = popup->transform();
    Label("Title", popupT, Vec2(0, 560), Vec2(600, 100), 72, Palette::kInk)->text =
        Strings::Get("upgrade.title");

    // Pinned to the card's corner, so it follows if the card is resized; 80 in from the corner
    // with a size of 110 leaves a margin of 25.
    RectTransform* closeRt =
        Widget("CloseButton", popupT, Vec2(1, 1), Vec2(-80, -80), Vec2(110, 110));
    AddImage(closeRt, "circle", Palette::kRed, true);
    Label("Cross", closeRt->transform(), Vec2(0, 4), Vec2(110, 110), 64, Color::White())->text =
        "×";
    auto* close = closeRt->gameObject()->AddComponent<Button>();
    close->onClick.AddListener([panel] { panel->ClosePopup(); }, panel);

    // A braced list is evaluated from left to right, so the rows are created from top to bottom.
    // They cover y from 465 down to -405, between the title, which ends at 510, and the free
    // diamonds button, which starts at -440.
    panel->upgradeButtons = {
        Row<IncomeUpgrade>("Income", popupT, 330, Strings::Get("upgrade.income").c_str(), "coin",
                           assets.Float("incomeMultiplier")),
        Row<OfflineEarningUpgrade>("OfflineEarning", popupT, 30,
                                   Strings::Get("upgrade.offline").c_str(), "icon/planet/2",
                                   assets.Float("offlineEarningUpgradeMultiplier")),
        Row<ModuleBaseLevelUpgrade>("ModuleBaseLevel", popupT, -270,
                                    Strings::Get("upgrade.part_level").c_str(), "icon/booster/5",
                                    assets.Float("moduleBaseLevelUpgradeMultiplier")),
    };

    // Free diamonds for a rewarded video; "NotReady" shakes it when none is available.
    RectTransform* freeRt =
        Widget("FreeDiamondsButton", popupT, Vec2(0.5f, 0.5f), Vec2(0, -515), Vec2(560, 150));
    AddImage(freeRt, "rounded", Palette::kBlue, true);
    auto* free = freeRt->gameObject()->AddComponent<Button>();
    Transform* freeT = freeRt->transform();
    // The button reaches 280 to either side: badge -242 to -158, caption -140 to 20, gem 25 to 95,
    // amount 95 to 265. A longer caption has just 5 to spare before the gem.
    RectTransform* ad = Widget("AdBadge", freeT, Vec2(0.5f, 0.5f), Vec2(-200, 0), Vec2(84, 84));
    AddImage(ad, "circle", Palette::kOrange);
    Label("Play", ad->transform(), Vec2(0, 0), Vec2(84, 84), 40, Color::White())->text = "▶";
    Label("Caption", freeT, Vec2(-60, 0), Vec2(160, 80), 50, Color::White())->text =
        Strings::Get("common.free");
    RectTransform* gem = Widget("Diamond", freeT, Vec2(0.5f, 0.5f), Vec2(60, 0), Vec2(70, 70));
    AddImage(gem, "diamond", Color::White());
    panel->rewardedIncomeText = Label("Amount", freeT, Vec2(180, 0), Vec2(170, 80), 52,
                                      Color::White(), TextAlignment::MiddleLeft);
    // Attached to the button's own object, whose children are the badge, caption, gem and amount.
    panel->notReadyAnimator = UpgradeNotReadyAnimator(freeRt->gameObject());
    free->onClick.AddListener([panel] { panel->FreeDiamond(); }, panel);
}
