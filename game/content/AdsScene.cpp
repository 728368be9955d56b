/*
 * Builds the objects that show advertisements and wires them to their manager. BuildAds finds or
 * adds the AdsManager, hands it the addresses of the remote settings, and lays out a full-screen
 * placeholder under the UI root, whose labels and buttons go to AdPlaceholder. The banner sits on
 * a root object of its own and outlives the scene, so BuildBanner looks for an existing one first
 * and gives its strip to the new placeholder view.
 */
#include "game/content/AdsScene.h"

#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/core/Strings.h"
#include "game/services/AdPlaceholder.h"
#include "game/services/AdsManager.h"
#include "game/services/BannerCanvas.h"
#include "game/ui/Palette.h"
#include "platform/AdMediation.h"

using namespace engine;

namespace {

using ui::AddImage;
using ui::Caption;
using ui::Palette;
using ui::Stretch;
using ui::Widget;

// Above every screen, popup and the tutorial's hand (they sort up to 60).
constexpr int kAdsOrder = 1000;
// Over the same screens, yet under kAdsOrder, so that a full-screen advertisement covers the
// banner too.
constexpr int kBannerOrder = 900;
const Color kShade{0.01f, 0.01f, 0.03f, 0.86f};
const Color kAdsCard{0.12f, 0.14f, 0.22f, 1};
const Color kStrip{0.95f, 0.95f, 0.95f, 1};

// The plate's image is the touch area, and the caption's box is as large as the plate. No listener
// is added here; the button is returned so that the view can hold it.
Button* AdButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                 Color color, const std::string& caption) {
    RectTransform* rt = Widget(name, parent, anchor, pos, size);
    AddImage(rt, "rounded", color, true);
    Caption("Caption", rt->transform(), Vec2(0, 0), size, 52, caption)->effects =
        Palette::kOnButton;
    return rt->gameObject()->AddComponent<Button>();
}

// The banner strip survives scene loads, so it is built once per process.
BannerCanvas* BuildBanner(GameObject*& strip) {
    if (auto* existing = Engine::Current().FindObjectOfType<BannerCanvas>(true)) {
        // The strip is found again by object name, so this text must match the name given to the
        // child built below. Without a white area or such a child the strip becomes null, while
        // the canvas is still returned.
        Transform* b =
            existing->whiteArea ? existing->whiteArea->transform()->Find("Banner") : nullptr;
        strip = b ? b->gameObject() : nullptr;
        return existing;
    }
    GameObject* root = NewObject("BannerCanvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kBannerOrder;
    canvas->SetEnabled(false);  // on only when the white zone is asked for
    RectTransform* area = Widget("WhiteArea", root->transform(), Vec2(0.5f, 0), Vec2(0, 0),
                                 Vec2(1080, 54), Vec2(0.5f, 0));
    AddImage(area, "", kStrip, false);
    RectTransform* banner = Stretch("Banner", area->transform());
    AddImage(banner, "", Palette::kGrey, false);
    Caption("Caption", banner->transform(), Vec2(0, 0), Vec2(1080, 54), 30,
            Strings::Get("ad.banner"));
    // Hidden separately from the canvas: the strip shows only with this object active and the
    // canvas enabled.
    banner->gameObject()->SetActive(false);
    strip = banner->gameObject();
    auto* bc = root->AddComponent<BannerCanvas>();
    bc->whiteArea = area;
    bc->canvas = canvas;
    // Keeps the address, not the value, so the asset has to live as long as the banner does.
    bc->remoteBannerWhitezone = &GameAssets::Instance().RemoteBool("remoteBannerWhitezone");
    return bc;
}

}  // namespace

void BuildAds(InstanceManager::Managers& managers, Transform* uiRoot) {
    GameAssets& assets = GameAssets::Instance();
    auto* ads = managers.gameObject()->GetComponent<AdsManager>();
    // A manager already on the object is reused, so a further call renews its references instead
    // of adding a second one.
    if (!ads) ads = managers.gameObject()->AddComponent<AdsManager>();
    ads->settings = &platform::AdMediation::Instance().settings();
    ads->remoteIsRewardedResetsInterTimer = &assets.RemoteBool("remoteIsRewardedResetsInterTimer");
    ads->remoteInterTimer = &assets.RemoteFloat("remoteInterTimer");
    ads->remotePersistentInterTimer = &assets.RemoteBool("remotePersistentInterTimer");
    ads->remoteGameSpeedAffectsInterTimer = &assets.RemoteBool("remoteGameSpeedAffectsInterTimer");
    ads->remoteInterStartLevel = &assets.RemoteInteger("remoteInterStartLevel");

    // The placeholder advertisement: its own canvas over everything else.
    GameObject* root = NewObject("Ads", uiRoot);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kAdsOrder;
    RectTransform* panel = Stretch("Placeholder", root->transform());
    AddImage(panel, "", kShade, true);  // takes every touch while an advertisement plays
    RectTransform* card =
        Widget("Card", panel->transform(), Vec2(0.5f, 0.5f), Vec2(0, 120), Vec2(900, 900));
    AddImage(card, "rounded", kAdsCard, false);
    Caption("Title", card->transform(), Vec2(0, 300), Vec2(860, 160), 120,
            Strings::Get("ad.title"));
    Text* kind =
        Caption("Kind", card->transform(), Vec2(0, 140), Vec2(860, 100), 48, "", Palette::kSoft);
    Text* countdown =
        Caption("Countdown", card->transform(), Vec2(0, -60), Vec2(860, 200), 110, "");
    Caption("Note", card->transform(), Vec2(0, -300), Vec2(860, 100), 36,
            Strings::Get("ad.demo_note"), Palette::kSoft);
    // Positions are centres: from the panel's top right corner the right edge lies at -170 + 130 =
    // -40 and the top at -140 + 60 = -80.
    Button* skip = AdButton("Skip", panel->transform(), Vec2(1, 1), Vec2(-170, -140),
                            Vec2(260, 120), Palette::kGrey, Strings::Get("ad.skip"));
    Button* close = AdButton("Close", panel->transform(), Vec2(0.5f, 0), Vec2(0, 360),
                             Vec2(560, 170), Palette::kGreen, Strings::Get("ad.close"));

    auto* view = root->AddComponent<AdPlaceholder>();
    view->panel = panel->gameObject();
    view->kindLabel = kind;
    view->countdownLabel = countdown;
    view->closeButton = close;
    view->skipButton = skip;
    // The manager gets the returned canvas, while the strip is written straight into the view
    // through the reference parameter, so the view has to exist first.
    ads->bannerCanvas = BuildBanner(view->banner);
}
