#include "game/content/RocketShopScene.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/VirtualCamera.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/economy/RocketButton.h"
#include "game/economy/RocketGallery.h"
#include "game/economy/RocketStatsController.h"
#include "game/economy/RocketUnlockController.h"
#include "game/economy/ShopCameraController.h"
#include "game/economy/TabController.h"
#include "game/flight/CameraController.h"
#include "game/flight/RocketManager.h"
#include "game/garage/CockpitManager.h"
#include "game/rocket/RocketsData.h"
#include "game/ui/Palette.h"

using namespace engine;

namespace {

using ui::AddImage;
using ui::Label;
using ui::Palette;
using ui::Stretch;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas of a phone held upright: the rockets button sits
// on the left edge under the money balance (mirroring the upgrades button on the right), the
// next-rocket offer under it; the shop is a card over the lower two thirds with the swipeable
// gallery on top, the stats under it and the close button in its corner, leaving the rocket on
// the pad visible above it through the shop camera.
constexpr float kRocketShopPopupWidth = 1000;
constexpr float kRocketShopPopupHeight = 1300;
constexpr float kItemWidth = 300;
constexpr float kItemHeight = 500;
constexpr float kItemSpacing = 330;
constexpr float kBarWidth = 440;

const Color kLock{0.1f, 0.12f, 0.22f, 0.45f};
const Color kRocketShopBarBack{0.78f, 0.82f, 0.9f, 1};

// One gallery item: background, white and coloured pictures, the lock plate with the level it
// needs, the new badge, the price or owned plate and the buy button.
RocketButton* Item(Transform* content, const RocketsData& data, int index,
                   RocketUnlockController* shop, RectTransform*& out) {
    RectTransform* item =
        Widget("Rocket" + std::to_string(index), content, Vec2(0.5f, 0.5f),
               Vec2(kItemSpacing * static_cast<float>(index), 0), Vec2(kItemWidth, kItemHeight));
    out = item;
    Transform* t = item->transform();
    auto* button = item->gameObject()->AddComponent<RocketButton>();
    button->soIndex = index;
    button->rocketsData = &data;
    button->background = AddImage(item, "rounded", Color::White());
    button->rocketInactive =
        AddImage(Widget("RocketInactive", t, Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(240, 300)), "",
                 Color::White());
    button->rocketActive =
        AddImage(Widget("RocketActive", t, Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(240, 300)), "",
                 Color::White());
    // The lock: a dark veil over the white picture until the player is near its level.
    RectTransform* lock =
        Widget("LockPanel", t, Vec2(0.5f, 0.5f), Vec2(0, 40), Vec2(kItemWidth - 40, 340));
    button->lockPanel = AddImage(lock, "rounded", kLock);
    RectTransform* level = Widget("Level", t, Vec2(0.5f, 1), Vec2(0, -42), Vec2(200, 64));
    AddImage(level, "rounded", Palette::kInk);
    button->levelText =
        Label("LevelText", level->transform(), Vec2(0, 0), Vec2(200, 60), 38, Color::White());

    RectTransform* badge = Widget("NewPanel", t, Vec2(1, 1), Vec2(-30, -30), Vec2(90, 90));
    AddImage(badge, "circle", Palette::kRed);
    Label("Text", badge->transform(), Vec2(0, 0), Vec2(90, 90), 44, Color::White())->text =
        Strings::Get("shop.new");
    button->newPanel = badge->transform();

    RectTransform* cost = Widget("CostPanel", t, Vec2(0.5f, 0), Vec2(0, 60), Vec2(270, 90));
    AddImage(cost, "rounded", Palette::kInk);
    AddImage(Widget("Coin", cost->transform(), Vec2(0.5f, 0.5f), Vec2(-92, 0), Vec2(56, 56)),
             "coin", Color::White());
    button->costText = Label("CostText", cost->transform(), Vec2(30, 0), Vec2(180, 84), 44,
                             Color::White(), TextAlignment::MiddleLeft);
    button->costPanel = cost->gameObject();

    RectTransform* owned = Widget("EquippedPanel", t, Vec2(0.5f, 0), Vec2(0, 60), Vec2(270, 90));
    AddImage(owned, "rounded", Palette::kBlue);
    button->equippedText =
        Label("EquippedText", owned->transform(), Vec2(0, 0), Vec2(260, 84), 48, Color::White());
    owned->gameObject()->SetActive(false);
    button->equippedPanel = owned->gameObject();

    RectTransform* buy = Widget("BuyButton", t, Vec2(0.5f, 0), Vec2(0, 60), Vec2(280, 110));
    AddImage(buy, "rounded", Palette::kGreen, true);
    Label("Title", buy->transform(), Vec2(0, 0), Vec2(270, 100), 54, Color::White())->text =
        Strings::Get("shop.buy");
    auto* buyButton = buy->gameObject()->AddComponent<Button>();
    buyButton->onClick.AddListener([button] { button->OnClickBuy(); }, button);
    button->buyButton = buy;
    shop->rockets.push_back(button);
    return button;
}

// One stat row: caption, the bar with its fill and the value.
void StatRow(Transform* parent, const std::string& name, const char* caption, float y, Text*& value,
             Image*& fill) {
    RectTransform* row = Widget(name, parent, Vec2(0.5f, 0.5f), Vec2(0, y), Vec2(880, 80));
    Transform* t = row->transform();
    Label("Caption", t, Vec2(-300, 0), Vec2(260, 70), 46, Palette::kInk, TextAlignment::MiddleLeft)
        ->text = caption;
    RectTransform* bar = Widget("Bar", t, Vec2(0.5f, 0.5f), Vec2(60, 0), Vec2(kBarWidth, 40));
    AddImage(bar, "rounded", kRocketShopBarBack);
    fill = AddImage(
        Widget("Fill", bar->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(kBarWidth, 40)),
        "rounded", Color::White());
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    value = Label("Value", t, Vec2(360, 0), Vec2(120, 70), 48, Palette::kInk);
}

}  // namespace

void BuildRocketShop(InstanceManager::Managers& managers, Transform* ingameScreen) {
    if (!ingameScreen || !managers.rocketManager || !managers.rocketManager->rocketsData) return;
    const RocketsData& data = *managers.rocketManager->rocketsData;
    GameAssets& assets = GameAssets::Instance();
    const_cast<RocketsData&>(data).rocketsCostMultiplier =
        &assets.RemoteFloat("rocketsCostMultiplier");

    RectTransform* root = Stretch("RocketShop", ingameScreen);
    Transform* rootT = root->transform();
    auto* shop = root->gameObject()->AddComponent<RocketUnlockController>();
    auto* tabs = root->gameObject()->AddComponent<TabController>();
    tabs->tabCount = 1 << 20;  // past the last sibling: drawn over the garage widgets
    shop->tabController = tabs;
    shop->shopTab = rootT;
    shop->rocketsData = &data;
    shop->remoteNextRocketButton = &assets.RemoteBool("remoteNextRocketButton");

    // The garage buttons of the shop; their canvas is off while the shop is open.
    RectTransform* buttons = Stretch("Buttons", rootT);
    auto* buttonsCanvas = buttons->gameObject()->AddComponent<Canvas>();
    RectTransform* open =
        Widget("RocketsButton", buttons->transform(), Vec2(0, 1), Vec2(120, -400), Vec2(190, 190));
    AddImage(open, "rounded", Palette::kTeal, true);
    auto* openButton = open->gameObject()->AddComponent<Button>();
    AddImage(Widget("Icon", open->transform(), Vec2(0.5f, 0.5f), Vec2(0, 22), Vec2(110, 120)),
             "icon/rocket/0", Color::White());
    Label("Title", open->transform(), Vec2(0, -62), Vec2(180, 56), 40, Color::White())->text =
        Strings::Get("shop.rockets");
    RectTransform* alert =
        Widget("Alert", open->transform(), Vec2(1, 1), Vec2(-10, -10), Vec2(72, 72));
    AddImage(alert, "circle", Palette::kRed);
    Label("Mark", alert->transform(), Vec2(0, 0), Vec2(72, 72), 48, Color::White())->text = "!";
    alert->gameObject()->SetActive(false);
    shop->rocketsButton = open->transform();
    shop->newRocketAlert = alert->gameObject();
    openButton->onClick.AddListener([shop] { shop->OpenPopup(true); }, shop);

    // The card pulses to 1.1x while the player can afford it: it is a little shorter than the
    // space under the level bar and its badge sits inside its corner, so the pulse touches
    // neither the level bar above nor the planet marker below.
    RectTransform* group =
        Widget("NextRocket", buttons->transform(), Vec2(0, 1), Vec2(120, -646), Vec2(190, 240));
    group->transform()->SetLocalScale(Vec3(0));  // shown by the next-rocket check
    RectTransform* next =
        Widget("Button", group->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(190, 240));
    AddImage(next, "rounded", Palette::kGreen, true);
    auto* nextButton = next->gameObject()->AddComponent<Button>();
    Transform* nextT = next->transform();
    shop->nextAvailableRocketWhiteImage =
        AddImage(Widget("WhiteImage", nextT, Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(130, 150)), "",
                 Color::White());
    shop->nextAvailableRocketColoredImage =
        AddImage(Widget("ColoredImage", nextT, Vec2(0.5f, 0.5f), Vec2(0, 30), Vec2(130, 150)), "",
                 Color::White());
    RectTransform* notch = Widget("Notch", nextT, Vec2(1, 1), Vec2(-14, -28), Vec2(64, 64));
    shop->nextAvailableRocketNotch = AddImage(notch, "circle", Palette::kRed);
    Label("Mark", notch->transform(), Vec2(0, 0), Vec2(64, 64), 44, Color::White())->text = "!";
    AddImage(Widget("Coin", nextT, Vec2(0.5f, 0.5f), Vec2(-58, -88), Vec2(46, 46)), "coin",
             Color::White());
    shop->nextAvailableRocketCost = Label("Cost", nextT, Vec2(28, -88), Vec2(116, 56), 38,
                                          Color::White(), TextAlignment::MiddleLeft);
    shop->nextAvailableRocketButton = nextButton;
    nextButton->onClick.AddListener([shop] { shop->OnNextAvailableButtonClicked(); }, shop);

    // The dimmer stops taps from reaching the garage under the shop.
    RectTransform* dim = Stretch("Dim", rootT);
    AddImage(dim, "", Color{0.02f, 0.03f, 0.08f, 0.55f}, true);
    dim->gameObject()->SetActive(false);
    shop->backgroundDim = dim->gameObject();

    RectTransform* popup = Widget("Popup", rootT, Vec2(0.5f, 0.5f), Vec2(0, -250),
                                  Vec2(kRocketShopPopupWidth, kRocketShopPopupHeight));
    AddImage(popup, "rounded", Palette::kCard, true);
    popup->transform()->SetLocalScale(Vec3(0));
    Transform* popupT = popup->transform();
    shop->popup = popupT;

    // The gallery: a viewport the width of the card, the items side by side in its content.
    RectTransform* viewport = Widget("Gallery", popupT, Vec2(0.5f, 1), Vec2(0, -400),
                                     Vec2(kRocketShopPopupWidth - 20, 540));
    AddImage(viewport, "", Color{1, 1, 1, 0}, true);
    RectTransform* content = Widget("Content", viewport->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0),
                                    Vec2(kItemWidth, kItemHeight));
    auto* gallery = viewport->gameObject()->AddComponent<RocketGallery>();
    gallery->content = content;
    gallery->itemSpacing = kItemSpacing;
    for (int i = 0; i < data.Count(); ++i) {
        RectTransform* item = nullptr;
        Item(content->transform(), data, i, shop, item);
        gallery->items.push_back(item);
    }
    shop->galleryLevelSelectionManager = gallery;

    // The stats of the shown rocket.
    RectTransform* stats = Widget("Stats", popupT, Vec2(0.5f, 0), Vec2(0, 330), Vec2(940, 600));
    AddImage(stats, "rounded", Color{0.86f, 0.9f, 0.98f, 1});
    stats->transform()->SetLocalScale(Vec3(0));
    Transform* statsT = stats->transform();
    auto* statsCtl = stats->gameObject()->AddComponent<RocketStatsController>();
    statsCtl->_data = &data;
    statsCtl->statsView = stats;
    statsCtl->buttonsCanvas = buttonsCanvas;
    statsCtl->nameText = Label("Name", statsT, Vec2(-140, 235), Vec2(560, 90), 64, Palette::kInk,
                               TextAlignment::MiddleLeft);
    RectTransform* unlock =
        Widget("UnlockArea", statsT, Vec2(0.5f, 0.5f), Vec2(300, 235), Vec2(260, 90));
    AddImage(unlock, "rounded", Palette::kTeal);
    statsCtl->rocketUnclokLevelText =
        Label("LevelText", unlock->transform(), Vec2(0, 0), Vec2(250, 80), 48, Color::White());
    statsCtl->unlockArea = unlock;
    StatRow(statsT, "Slots", Strings::Get("shop.slots").c_str(), 110, statsCtl->slotsText,
            statsCtl->slotsSlider);
    StatRow(statsT, "Speed", Strings::Get("shop.speed").c_str(), 0, statsCtl->speedText,
            statsCtl->speedSlider);
    StatRow(statsT, "Handling", Strings::Get("shop.handling").c_str(), -110, statsCtl->handlingText,
            statsCtl->handlingSlider);
    StatRow(statsT, "Shield", Strings::Get("shop.shield").c_str(), -220, statsCtl->shieldText,
            statsCtl->shieldSlider);
    shop->rocketStatsController = statsCtl;

    RectTransform* close =
        Widget("CloseButton", popupT, Vec2(1, 1), Vec2(-20, -20), Vec2(120, 120));
    AddImage(close, "circle", Palette::kRed, true);
    Label("Mark", close->transform(), Vec2(0, 0), Vec2(120, 120), 64, Color::White())->text = "X";
    close->gameObject()->AddComponent<Button>()->onClick.AddListener([shop] { shop->ClosePopup(); },
                                                                     shop);
    Label("Title", popupT, Vec2(0, kRocketShopPopupHeight / 2 - 70), Vec2(600, 90), 66,
          Palette::kInk)
        ->text = Strings::Get("shop.title");

    Text* warning = Label("Warning", rootT, Vec2(0, 560), Vec2(900, 110), 56, Color::White());
    warning->transform()->SetLocalScale(Vec3(0));
    shop->warningText = warning;

    // The shop camera: back from the pad and a little higher, framing the rocket in the strip
    // of screen above the card.
    GameObject* camGo = NewObject("ShopCamera");
    auto* vcam = camGo->AddComponent<VirtualCamera>();
    camGo->transform()->SetPosition(Vec3(0, 14.7f, -64.7f));
    camGo->transform()->SetEulerAngles(Vec3(20, 0, 0));
    vcam->lens.fieldOfView = 40;
    auto* shopCam = camGo->AddComponent<ShopCameraController>();
    shopCam->lookAtOffset = Vec3(0, -11, 0);
    // The garage shot sits above the scene cameras; the open shop must rise over it.
    if (managers.cameraController && managers.cameraController->garageCamera)
        shopCam->openPriority =
            std::max(shopCam->openPriority, managers.cameraController->garageCamera->priority + 1);
    vcam->priority = shopCam->closedPriority;

    // The cockpit asks whether the next rocket is unlocked before it sends the player here.
    if (GameObject* cockpitGo =
            ingameScreen->Find("Cockpit") ? ingameScreen->Find("Cockpit")->gameObject() : nullptr)
        if (auto* cockpit = cockpitGo->GetComponent<CockpitManager>())
            cockpit->isRocketUnlocked = [&data](int index) {
                return index >= 0 && index < data.Count() &&
                       data.data[static_cast<size_t>(index)].IsUnlocked();
            };
}
