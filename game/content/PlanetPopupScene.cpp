/*
 * Builds the discovery popup under the screens root: a dimmed window with a card in the upper half
 * and the claim arc below it. The widgets are made with starting values, and their pointers are
 * stored in the popup manager component, which is the link between this layout and the running
 * game. Control comes back through the arc, whose claim event is passed to that component. The
 * planet manager has to be in place before the build, because its planet data is handed over here.
 */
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
#include "game/content/ClaimArcLayout.h"
#include "game/content/GameAssets.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/core/RootUIBase.h"
#include "game/core/Strings.h"
#include "game/economy/ClaimArcController.h"
#include "game/flight/PlanetManager.h"
#include "game/planets/PlanetPopupManager.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/ui/Palette.h"

using namespace engine;

namespace {

using ui::AddImage;
using ui::Caption;
using ui::Palette;
using ui::PlainButton;
using ui::Stretch;
using ui::Widget;

// Layout on the 1080 x 1920 reference canvas of a phone held upright: the discovery card in the
// upper half, the claim arc with its buttons in the lower half within reach of the thumb.
const Color kPlanetPopupDim{0.02f, 0.03f, 0.08f, 0.8f};
// Shared by the caption, the bar's fill and the amount, so a change here recolours the whole
// experience row.
const Color kXp{0.35f, 0.7f, 1, 1};

// One column of the part levels: the part's icon over its level label.
void PartColumn(const std::string& name, Transform* row, float x, const std::string& caption,
                Image*& image, Text*& level) {
    // image and level are references to the caller's pointers, so the column writes its widgets
    // straight into the popup's fields.
    RectTransform* col = Widget(name, row, Vec2(0.5f, 0.5f), Vec2(x, 0), Vec2(250, 230));
    AddImage(col, "rounded", Palette::kPanelRow);
    Caption("Kind", col->transform(), Vec2(0, 88), Vec2(240, 44), 32, caption, Palette::kSoft);
    image =
        AddImage(Widget("Icon", col->transform(), Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(120, 120)),
                 "", Color::White());
    level = Caption("Level", col->transform(), Vec2(0, -82), Vec2(240, 56), 44,
                    Strings::Format("level.n", {"1"}), Palette::kGold);
}

// The claim arc in the popup's lower half, a little smaller than the success screen's.
ClaimArcController* PlanetPopupBuildArc(Transform* window) {
    ClaimArcLayout layout;
    // The arc's box reaches from y = -240 to -940 around the window's centre. The card ends at
    // -180, which leaves a gap of 60, and the canvas ends at -960, which leaves 20 at the bottom.
    layout.position = Vec2(0, -590);
    layout.size = Vec2(960, 700);
    layout.titleY = 312, layout.titleHeight = 56, layout.titleFont = 42;
    layout.radius = 310, layout.zoneHeight = 92, layout.zoneFont = 44;
    layout.needleSize = Vec2(60, 250);
    layout.hubSize = 60;
    // The two buttons are stacked tightly: the claim button ends at -245 and the other starts at
    // -256 and ends at -336, inside the box's lower edge of -350. Enlarging either one means
    // moving the other.
    layout.claimPosition = Vec2(0, -180), layout.claimSize = Vec2(600, 130), layout.claimFont = 56;
    layout.noThanksPosition = Vec2(0, -296), layout.noThanksSize = Vec2(360, 80),
    layout.noThanksFont = 44;
    return BuildClaimArc(window, layout);
}

}  // namespace

void BuildPlanetPopup(InstanceManager::Managers& managers, Transform* screensRoot) {
    // The check comes before anything is created, so a missing root leaves no half-built objects
    // behind.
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
    // Without a planet manager the popup is still built, with null planet data. The pointer is
    // read once, so a manager set later would not reach the popup.
    popup->planetsData = managers.planetManager ? managers.planetManager->planetsData : nullptr;
    // The popup points at the shared part data instead of holding its own copy.
    popup->moduleData = &ModuleDataSO::Shared();

    // The component sits on the root, one level above the window it is given, so switching the
    // window off does not switch off the component's own object.
    RectTransform* window = Stretch("Window", root->transform());
    popup->popup = window->transform();
    AddImage(Stretch("Dim", window->transform()), "", kPlanetPopupDim, true);

    RectTransform* card =
        Widget("Card", window->transform(), Vec2(0.5f, 0.5f), Vec2(0, 330), Vec2(960, 1020));
    AddImage(card, "rounded", Palette::kPanel);
    // The rows below are placed from the card's centre, whose edges are at y = 510 and -510. The
    // levels row ends at -165, the score spans -180 to -320, the experience row -335 to -395 and
    // the rewards -405 to -495. The gaps are 10 to 15, so a taller row needs the ones under it
    // moved.
    Transform* c = card->transform();

    // Glow and planet are children of one holder, so scaling the holder scales both. The glow is
    // 100 larger than the planet and shows as a rim of 50 on each side.
    RectTransform* iconRt = Widget("Icon", c, Vec2(0.5f, 0.5f), Vec2(0, 330), Vec2(300, 300));
    AddImage(Widget("Glow", iconRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(380, 380)),
             "glow", Color{0.55f, 0.75f, 1, 0.45f});
    popup->planetIcon = AddImage(
        Widget("Planet", iconRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(280, 280)),
        "icon/planet/1", Color::White());

    RectTransform* nameRt = Widget("Name", c, Vec2(0.5f, 0.5f), Vec2(0, 140), Vec2(900, 90));
    popup->planetName = nameRt->gameObject()->AddComponent<Text>();
    popup->planetName->fontSize = 64;
    popup->planetName->color = Palette::kGold;
    popup->planetName->raycastTarget = false;
    popup->planetName->effects = Palette::kOnScene;  // it crosses the planet's glow

    RectTransform* levels = Widget("Levels", c, Vec2(0.5f, 0.5f), Vec2(0, -45), Vec2(900, 240));
    // Columns of 250 at a distance of 290 leave 40 between them. The outer edges are at -415 and
    // 415, inside the row's 450 on each side.
    PartColumn("Booster", levels->transform(), -290, Strings::Get("part.booster"),
               popup->boosterImage, popup->boosterLevel);
    PartColumn("FuelTank", levels->transform(), 0, Strings::Get("part.fuel_tank"),
               popup->fuelTankImage, popup->fuelTankLevel);
    PartColumn("HeatShield", levels->transform(), 290, Strings::Get("part.heat_shield"),
               popup->heatShieldImage, popup->heatShieldLevel);

    RectTransform* scoreRt = Widget("Score", c, Vec2(0.5f, 0.5f), Vec2(0, -250), Vec2(600, 140));
    popup->scoreText = scoreRt->gameObject()->AddComponent<Text>();
    popup->scoreText->fontSize = 76;
    popup->scoreText->raycastTarget = false;
    // One text holds both lines: the caption at 60% of the font size, about 46 of 76, in green,
    // and the value under it at full size.
    popup->scoreText->text =
        "<size= 60%><color=green>" + Strings::Get("success.score") + "</color></size>\n0m";

    RectTransform* xp = Widget("Experience", c, Vec2(0.5f, 0.5f), Vec2(0, -365), Vec2(860, 60));
    Caption("Caption", xp->transform(), Vec2(-370, 0), Vec2(110, 60), 36, Strings::Get("popup.xp"),
            kXp);
    // The bar spans -250 to 270 within the row, and the amount's box starts exactly at 270 and
    // ends at the row's edge of 430. A wider bar would run under the number.
    RectTransform* bar =
        Widget("Slider", xp->transform(), Vec2(0.5f, 0.5f), Vec2(10, 0), Vec2(520, 36));
    AddImage(bar, "rounded", Palette::kPanelRow);
    RectTransform* fill = Stretch("Fill", bar->transform());
    AddImage(fill, "rounded", kXp);
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    // The bar only displays a value; the player must not be able to drag it.
    slider->interactable = false;
    slider->SetValue(0.2f);
    popup->xpSlider = slider;
    popup->xpAmountText =
        Caption("Amount", xp->transform(), Vec2(350, 0), Vec2(160, 60), 38, "0", kXp);

    RectTransform* rewards = Widget("Rewards", c, Vec2(0.5f, 0.5f), Vec2(0, -450), Vec2(860, 90));
    AddImage(Widget("Coin", rewards->transform(), Vec2(0.5f, 0.5f), Vec2(-300, 0), Vec2(70, 70)),
             "coin", Color::White());
    // Left alignment keeps the number next to its icon however many digits it has: the box starts
    // at -260, just right of the coin's edge at -265. The diamond pair below uses the same gap of
    // 5.
    popup->bonusText = Caption("Bonus", rewards->transform(), Vec2(-150, 0), Vec2(220, 80), 54, "0",
                               Palette::kGold, TextAlignment::MiddleLeft);
    AddImage(Widget("Diamond", rewards->transform(), Vec2(0.5f, 0.5f), Vec2(110, 0), Vec2(70, 70)),
             "diamond", Color::White());
    popup->diamondText = Caption("Diamonds", rewards->transform(), Vec2(260, 0), Vec2(220, 80), 54,
                                 "0", Color{0.6f, 0.9f, 1, 1}, TextAlignment::MiddleLeft);

    ClaimArcController* arc = PlanetPopupBuildArc(window->transform());
    popup->claimMultiplier = arc;
    // The lambda keeps a plain pointer to the popup, so the listener is valid only as long as that
    // component exists.
    arc->onClaim.AddListener([popup](int m) { popup->Claim(m); }, popup);

    // These are the card's rows from top to bottom and then the arc. The dim and the card's own
    // panel are left out, so they are not among the elements to be scaled.
    popup->popupScaleElements = {iconRt,
                                 nameRt,
                                 levels,
                                 scoreRt,
                                 xp,
                                 rewards,
                                 arc->gameObject()->GetComponent<RectTransform>()};
}
