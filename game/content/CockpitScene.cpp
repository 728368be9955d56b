/*
 * Builds the garage's launch pad props and the cockpit panel with its balances and three large
 * buttons. The props (lift with its character, signboard) are placed relative to the launch pad
 * and do not need the interface. The panel's buttons call FreePart, AddPart and LiftOff on one
 * CockpitManager, which also receives the texts and images it has to update. Finally the currency
 * manager is told where its coin flight starts and ends.
 */
#include "game/content/CockpitScene.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/economy/LetteredValueText.h"
#include "game/garage/CockpitManager.h"
#include "game/garage/Elevator.h"
#include "game/garage/HighlightManager.h"
#include "game/garage/Signboard.h"
#include "game/garage/SpacePortController.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/ui/Palette.h"
#include "render/mesh/MeshLibrary.h"

using namespace engine;

namespace {

using ui::Palette;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas of a phone held upright: balances across the top,
// the three buttons in a row along the bottom, within reach of the thumb.
constexpr float kTopMargin = 60;
// Height of the button centres above the panel's bottom edge. With 230 high buttons the row spans
// 55 to 285.
constexpr float kBottomRow = 170;

// Leaves `raycastTarget` at its default. Callers switch it off for decoration, so that an icon on
// a button does not catch the press meant for the button.
Image* CockpitAddImage(RectTransform* rt, const std::string& sprite, Color color) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    return image;
}

// Anchored to the parent's centre, so `pos` is an offset from there. Text does not take presses;
// the button beneath it does.
Text* CockpitLabel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, float fontSize,
                   TextAlignment align = TextAlignment::MiddleCenter) {
    RectTransform* rt = Widget(name, parent, Vec2(0.5f, 0.5f), pos, size);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = align;
    text->raycastTarget = false;
    text->effects = Palette::kOnButton;
    return text;
}

// A balance at the top of the screen: a rounded plate, the currency icon and its amount.
RectTransform* Balance(const std::string& name, Transform* parent, Vec2 anchor, float x,
                       const char* icon, LongValue& value) {
    // The extra 50 is half the plate's height: its centre lies 110 below the top, which puts its
    // upper edge exactly at the margin of 60.
    RectTransform* rt = Widget(name, parent, anchor, Vec2(x, -kTopMargin - 50), Vec2(360, 100));
    CockpitAddImage(rt, "rounded", Palette::kHud)->raycastTarget = false;
    RectTransform* iconRt =
        Widget("Icon", rt->transform(), Vec2(0.5f, 0.5f), Vec2(-130, 0), Vec2(84, 84));
    CockpitAddImage(iconRt, icon, Color::White())->raycastTarget = false;
    Text* amount = CockpitLabel("Amount", rt->transform(), Vec2(55, 0), Vec2(240, 90), 56,
                                TextAlignment::MiddleLeft);
    auto* setter = rt->gameObject()->AddComponent<LetteredValueText>();
    setter->text = amount;
    // Keeps the address of the balance, so `value` must outlive the label.
    setter->value = &value;
    // Has to come after both fields are set. It fills in the amount at once, without waiting for
    // the first change of the balance.
    setter->OnValueChanged(true);
    return rt;
}

// The row uses x = -350, 0 and 350. With a width of 310 this leaves 40 between buttons, and the
// outer ones end at 505, within the 540 of half the reference width.
Button* BigButton(const std::string& name, Transform* parent, float x, Color color) {
    RectTransform* rt = Widget(name, parent, Vec2(0.5f, 0), Vec2(x, kBottomRow), Vec2(310, 230));
    CockpitAddImage(rt, "rounded", color);
    return rt->gameObject()->AddComponent<Button>();
}

// Without a "LaunchPad" object the props are still built, around the world origin, but no
// SpacePortController is added. The props are not children of the pad: its position is read once,
// and moving it later does not move them.
void BuildLaunchPadProps() {
    GameObject* pad = Engine::Current().Find("LaunchPad");
    Transform* padT = pad ? pad->transform() : nullptr;
    const Vec3 base = padT ? padT->position() : Vec3(0, 0, 0);
    if (pad) pad->AddComponent<SpacePortController>();

    // The lift stands to the pad's right; its character walks off towards the left.
    GameObject* lift = NewObject("Elevator");
    lift->transform()->SetPosition(base + Vec3(2.6f, -4.4f, 0.6f));
    lift->AddComponent<MeshRenderer>()->mesh = render::MeshLibrary::Get("elevator");
    // The character is a child of the lift and rides with it; its offset of 0.2 is measured from
    // the lift.
    GameObject* rider = NewObject("Character", lift->transform());
    rider->transform()->SetLocalPosition(Vec3(0, 0.2f, 0));
    rider->AddComponent<MeshRenderer>()->mesh = render::MeshLibrary::Get("character");
    auto* riderAnim = rider->AddComponent<Animator>();
    riderAnim->AddState("Idle");
    // No length or following state is given, unlike for the "NotReady" states further down, so no
    // return to "Idle" is set up.
    riderAnim->AddState("Walk");
    riderAnim->AddTransition("", "Walk", "Walk");
    auto* elevator = lift->AddComponent<Elevator>();
    elevator->characterAnimator = riderAnim;
    elevator->character = rider->transform();

    // The signboard stands behind the pad on the left, facing the camera.
    GameObject* board = NewObject("Signboard");
    board->transform()->SetPosition(base + Vec3(-3.2f, 1.6f, 2.2f));
    GameObject* plate = NewObject("Plate", board->transform());
    // The scale sits on the plate alone. The canvas is its sibling, so the texts are not squashed
    // by the uneven 2.4 x 1.3 x 0.1.
    plate->transform()->SetLocalScale(Vec3(2.4f, 1.3f, 0.1f));
    plate->AddComponent<MeshRenderer>()->mesh = render::MeshLibrary::Get("cube");
    GameObject* canvasGo = NewObject("Canvas", board->transform());
    // With a cube of edge 1, a thickness of 0.1 puts the plate's front face at -0.05. At -0.08 the
    // texts float 0.03 in front of it and are not buried in the board.
    canvasGo->transform()->SetLocalPosition(Vec3(0, 0, -0.08f));
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    auto* sign = board->AddComponent<Signboard>();
    // On a world space canvas the positions, sizes and font sizes are in scene units, hence
    // fractions where the screen labels use tens.
    sign->planetNameTxt = CockpitLabel("PlanetName", canvasGo->transform(), Vec2(0.25f, 0.3f),
                                       Vec2(1.6f, 0.4f), 0.28f);
    sign->mergeLevelTxt = CockpitLabel("MergeLevel", canvasGo->transform(), Vec2(0.25f, -0.25f),
                                       Vec2(1.6f, 0.4f), 0.3f);
    sign->mergeLevelTxt->color = Palette::kGold;
    // Replaces the button style that CockpitLabel has just set, so it must follow both calls.
    sign->planetNameTxt->effects = sign->mergeLevelTxt->effects = Palette::kOnScene;
    RectTransform* iconRt = Widget("PlanetIcon", canvasGo->transform(), Vec2(0.5f, 0.5f),
                                   Vec2(-0.8f, 0), Vec2(0.6f, 0.6f));
    sign->planetIcon = CockpitAddImage(iconRt, "circle", Color::White());
}

}  // namespace

// The highlight manager and the props are created even when `ingameScreen` is null; only the panel
// and the currency wiring are left out then. `managers.wallet` is read once here, so it has to be
// assigned before this call.
void BuildCockpit(InstanceManager::Managers& managers, Transform* ingameScreen) {
    GameAssets& assets = GameAssets::Instance();
    NewObject("HighlightManager")->AddComponent<HighlightManager>();
    BuildLaunchPadProps();
    if (!ingameScreen) return;

    // The panel stretches over the screen; LiftOff shrinks it away about its centre.
    GameObject* panel = NewObject("Cockpit", ingameScreen);
    auto* panelRt = panel->AddComponent<RectTransform>();
    // Anchors in opposite corners together with a zero size delta make the panel exactly as large
    // as its parent, whatever the screen size.
    panelRt->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    panelRt->SetSizeDelta(Vec2(0, 0));
    // Shrinks everything on the panel towards its centre. At the reference width of 1080 the panel
    // appears 993.6 wide, which adds 43.2 units of margin on each side to the offsets used below.
    panel->transform()->SetLocalScale(Vec3(0.92f, 0.92f, 0.92f));
    auto* cockpit = panel->AddComponent<CockpitManager>();
    cockpit->partPrice = EconomyData::Shared().PartPrice();
    cockpit->moduleData = &ModuleDataSO::Shared();
    cockpit->_currencyManager = managers.wallet;

    RectTransform* money =
        Balance("Money", panel->transform(), Vec2(0, 1), 230, "coin", assets.Long("totalCurrency"));
    Balance("Diamonds", panel->transform(), Vec2(1, 1), -230, "diamond",
            assets.Long("totalDiamond"));

    // Free part: the offered part's icon, its level and the ring of the offer's 10 s.
    Button* free = BigButton("FreePartButton", panel->transform(), -350, Palette::kBlue);
    Transform* freeT = free->transform();
    // Shares its centre with the part icon; 150 against 110 leaves 20 units of ring visible all
    // round.
    RectTransform* ring = Widget("Timer", freeT, Vec2(0.5f, 0.5f), Vec2(0, 22), Vec2(150, 150));
    cockpit->timerImage = CockpitAddImage(ring, "ring", Palette::kGold);
    cockpit->timerImage->type = ImageType::Filled;
    cockpit->timerImage->fillMethod = FillMethod::Radial360;
    cockpit->timerImage->fillOrigin = 2;
    cockpit->timerImage->raycastTarget = false;
    RectTransform* icon = Widget("Icon", freeT, Vec2(0.5f, 0.5f), Vec2(0, 22), Vec2(110, 110));
    // This sprite is a starting value. The cockpit gets the image itself, so that it can show the
    // part on offer, whose shape `preserveAspect` keeps undistorted.
    cockpit->rwModuleIcon = CockpitAddImage(icon, "icon/booster/2", Color::White());
    cockpit->rwModuleIcon->preserveAspect = true;
    cockpit->rwModuleIcon->raycastTarget = false;
    cockpit->rwModuleText = CockpitLabel("Level", freeT, Vec2(0, -78), Vec2(290, 60), 40);
    RectTransform* ad = Widget("AdBadge", freeT, Vec2(1, 1), Vec2(-34, -34), Vec2(64, 64));
    CockpitAddImage(ad, "circle", Palette::kOrange)->raycastTarget = false;
    CockpitLabel("Play", ad->transform(), Vec2(0, 0), Vec2(64, 64), 30)->text = "▶";
    // Sits on the button's own object, so icon, ring and badge are all under the animated object.
    auto* notReady = free->gameObject()->AddComponent<Animator>();
    notReady->AddState("Idle");
    notReady->AddState("NotReady", 0.5f, "Idle");
    notReady->AddTransition("", "NotReady", "NotReady");
    cockpit->notReadyAnimator = notReady;
    free->onClick.AddListener([cockpit] { cockpit->FreePart(); }, cockpit);

    // Buy: "buy part" and the price with a coin.
    Button* buy = BigButton("BuyButton", panel->transform(), 0, Palette::kGreen);
    Transform* buyT = buy->transform();
    CockpitLabel("Title", buyT, Vec2(0, 48), Vec2(290, 70), 50)->text =
        Strings::Get("cockpit.buy_part");
    RectTransform* coin = Widget("Coin", buyT, Vec2(0.5f, 0.5f), Vec2(-95, -40), Vec2(60, 60));
    CockpitAddImage(coin, "coin", Color::White())->raycastTarget = false;
    // No text is set here; the price comes from the cockpit, which holds the label.
    cockpit->addPartCostText =
        CockpitLabel("Cost", buyT, Vec2(45, -40), Vec2(170, 70), 54, TextAlignment::MiddleLeft);
    cockpit->addPartCostText->color = Palette::kWhite;  // the coin beside it says it is money
    // Of the three buttons, this is the only one the cockpit gets a pointer to; the other two
    // reach it through their click listeners alone.
    cockpit->addPartButton = buy;
    buy->onClick.AddListener([cockpit] { cockpit->AddPart(); }, cockpit);

    // Lift-off.
    Button* launch = BigButton("LiftOffButton", panel->transform(), 350, Palette::kOrange);
    CockpitLabel("Title", launch->transform(), Vec2(0, 0), Vec2(290, 120), 62)->text =
        Strings::Get("cockpit.launch");
    launch->onClick.AddListener([cockpit] { cockpit->LiftOff(); }, cockpit);

    // The coin flight starts on this canvas and ends on the money balance. The currency
    // manager sits on the managers' object; it is not awake yet while the scene is built.
    if (auto* currency = managers.gameObject()->GetComponent<CurrencyManager>()) {
        currency->UIRoot = ingameScreen->gameObject()->GetComponent<Canvas>();
        currency->totalMoneyRectTransform = money;
    }
}
