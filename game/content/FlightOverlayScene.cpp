/*
 * Builds the gauges, warnings and buttons drawn over the flight. Each Build function makes one
 * widget tree under the FlightOverlay root, adds the component that runs it and fills in that
 * component's references; the components do the work afterwards. Parts that start out of sight are
 * hidden below or beside their component, so the object carrying it stays active.
 * BuildFlightOverlay calls the builders and needs the camera controller to be set in the managers
 * beforehand, because the collect caption is handed to it.
 */
#include "game/content/FlightOverlayScene.h"

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/FlightData.h"
#include "game/content/UiLayout.h"
#include "game/core/Managers.h"
#include "game/flight/AltitueIndicator.h"
#include "game/flight/BoostButton.h"
#include "game/flight/BoostSliderController.h"
#include "game/flight/CameraController.h"
#include "game/flight/ExtraFuelButton.h"
#include "game/flight/HeatAlert.h"
#include "game/flight/HeatIndicator.h"
#include "game/ui/Palette.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vec2;

// The flight overlay on the 1080x1920 portrait canvas. Everything here lets touches through
// (so a hold anywhere boosts and a drag steers) except the boost button and the extra-fuel
// popup's claim button. Layout, top to bottom: the altitude panel under the top bar, the
// altitude ruler on the left edge, the thermometer on the right edge, the warning badge in the
// upper middle, the boost gauge under the finger, the extra-fuel offer and the boost button low.
namespace {

using ui::Stretch;
using ui::Widget;

const Color kFlightOverlayPanel{0.05f, 0.08f, 0.16f, 0.55f};
const Color kBoost{1, 0.62f, 0.12f, 1};

// Touches pass through unless `touchable` is set, so a new picture cannot block the hold and drag
// controls by accident.
Image* FlightOverlayPicture(RectTransform* rt, const std::string& sprite, Color color,
                            bool touchable = false) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = touchable;
    // With a start position of 0, rfind can match only at the beginning of the name.
    // "icon/fueltank/8" therefore keeps its proportions inside its 180x220 box, while "arrow" or
    // "rounded" fills the box it is given.
    img->preserveAspect = sprite.rfind("icon/", 0) == 0;
    return img;
}

// Labels take no touches, so one that lies over a button leaves the press to the picture below it.
Text* FlightOverlayLabel(RectTransform* rt, const std::string& text, float size,
                         engine::TextAlignment align = engine::TextAlignment::MiddleCenter,
                         Color color = Color::White()) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    t->effects = ui::Palette::kOnScene;  // the climb moves behind every gauge
    return t;
}

// Builds the score panel with the best and target heights, then the ruler. AltitueIndicator sits
// on the stretched parent of both and receives the texts, the ruler's material and the ticks.
void BuildAltitude(Transform* root) {
    RectTransform* gauge = Stretch("Altitude", root);
    auto* altitude = gauge->gameObject()->AddComponent<AltitueIndicator>();

    RectTransform* panel = Widget("Panel", gauge->transform(), Vec2(0.5f, 1), Vec2(0, -250),
                                  Vec2(600, 250), Vec2(0.5f, 1));
    FlightOverlayPicture(panel, "rounded", kFlightOverlayPanel);
    altitude->scoreTxt = FlightOverlayLabel(
        Widget("Score", panel->transform(), Vec2(0.5f, 1), Vec2(0, -80), Vec2(560, 120)), "0m",
        104);
    altitude->scoreTxt->text = "0m";
    RectTransform* best =
        Widget("Best", panel->transform(), Vec2(0.25f, 0), Vec2(0, 55), Vec2(280, 70));
    FlightOverlayPicture(
        Widget("Icon", best->transform(), Vec2(0, 0.5f), Vec2(30, 0), Vec2(54, 54)), "star",
        Color{1, 0.84f, 0.2f, 1});
    altitude->highScoreTxt = FlightOverlayLabel(Widget("Value", best->transform(), Vec2(0, 0.5f),
                                                       Vec2(70, 0), Vec2(200, 70), Vec2(0, 0.5f)),
                                                "0m", 44, engine::TextAlignment::MiddleLeft);
    RectTransform* target =
        Widget("Target", panel->transform(), Vec2(0.75f, 0), Vec2(0, 55), Vec2(280, 70));
    FlightOverlayPicture(
        Widget("Icon", target->transform(), Vec2(0, 0.5f), Vec2(30, 0), Vec2(50, 50)), "arrow",
        Color{0.5f, 0.9f, 1, 1});
    // Starts empty, unlike the score and the best height, which start at "0m".
    altitude->targetTxt = FlightOverlayLabel(Widget("Value", target->transform(), Vec2(0, 0.5f),
                                                    Vec2(70, 0), Vec2(200, 70), Vec2(0, 0.5f)),
                                             "", 44, engine::TextAlignment::MiddleLeft);

    // The ruler: its material carries the scroll; the ticks show it on screen.
    RectTransform* ruler =
        Widget("Ruler", gauge->transform(), Vec2(0, 0.5f), Vec2(60, -80), Vec2(10, 1000));
    FlightOverlayPicture(ruler, "rounded", Color{1, 1, 1, 0.25f});
    altitude->material = std::make_shared<engine::Material>("Unlit", "altitude_ruler");
    // Must equal the height given to the Ruler widget above, and the number of ticks times their
    // spacing: 10 x 100 = 1000.
    altitude->rulerHeight = 1000;
    // The ticks sit at 0, 100 and so on up to 900. The gap from the last one to the ruler's end is
    // again 100, so the pattern stays even when it repeats. Ticks 0 and 5 are the long, brighter
    // ones: 52 wide against 30.
    for (int i = 0; i < 10; ++i) {
        RectTransform* tick =
            Widget("Tick" + std::to_string(i + 1), ruler->transform(), Vec2(0.5f, 0),
                   Vec2(0, 100.f * static_cast<float>(i)), Vec2(i % 5 == 0 ? 52.f : 30.f, 6));
        FlightOverlayPicture(tick, "rounded", Color{1, 1, 1, i % 5 == 0 ? 0.8f : 0.5f});
        // Kept in order from the bottom, starting with the tick at 0.
        altitude->rulerTicks.push_back(tick);
    }
}

// Builds the thermometer: a background on the gauge object itself, with the bulb, the fill and the
// label as its children. The CanvasGroup on the gauge covers them all, so one alpha shows or hides
// the whole instrument.
void BuildHeat(Transform* root) {
    RectTransform* gauge =
        Widget("HeatIndicator", root, Vec2(1, 0.5f), Vec2(-90, 40), Vec2(56, 1000));
    auto* heat = gauge->gameObject()->AddComponent<HeatIndicator>();
    heat->canvasGroup = gauge->gameObject()->AddComponent<engine::CanvasGroup>();
    // Invisible at the start by alpha, not by deactivating the object, because HeatIndicator lives
    // on this same object.
    heat->canvasGroup->alpha = 0;
    heat->canvasGroup->blocksRaycasts = false;
    heat->heatBg = FlightOverlayPicture(gauge, "rounded", kFlightOverlayPanel);
    FlightOverlayPicture(
        Widget("Bulb", gauge->transform(), Vec2(0.5f, 0), Vec2(0, -30), Vec2(100, 100)), "circle",
        Color{1, 0.35f, 0.15f, 1});
    RectTransform* fillRt = Stretch("Fill", gauge->transform());
    heat->heatFill = FlightOverlayPicture(fillRt, "rounded", Color::White());
    heat->heatFill->type = engine::ImageType::Filled;
    heat->heatFill->fillMethod = engine::FillMethod::Vertical;
    heat->heatFill->fillOrigin = 0;
    // The column is empty at the start; its level is the fill amount, so the Fill widget itself
    // keeps the full size of the gauge.
    heat->heatFill->SetFillAmount(0);
    heat->heatColor = Color{1, 0.18f, 0.08f, 1};
    // The label's x comes from a constant of HeatIndicator, so a change of its place belongs there
    // and not in this call.
    heat->heat = FlightOverlayLabel(Widget("Heat", gauge->transform(), Vec2(0.5f, 0),
                                           Vec2(HeatIndicator::kLabelX, 0), Vec2(220, 120)),
                                    "", 46, engine::TextAlignment::MiddleRight);
}

// The alert is a tinted vignette over the whole screen plus a round badge with an exclamation
// mark. Both hang under one canvas, so switching that canvas shows or hides them together.
void BuildHeatAlert(Transform* root) {
    RectTransform* alertRt = Stretch("HeatAlert", root);
    auto* alert = alertRt->gameObject()->AddComponent<HeatAlert>();
    auto* canvas = alertRt->gameObject()->AddComponent<engine::Canvas>();
    // One above the boost gauge's 4, which sorts the warning over the gauge where they overlap.
    canvas->sortingOrder = 5;
    // The canvas is disabled and the object is left active, since HeatAlert is on the same object
    // and would be deactivated with it.
    canvas->SetEnabled(false);
    alert->highTemperatureCanvas = canvas;
    alert->bg = FlightOverlayPicture(Stretch("Vignette", alertRt->transform()), "glow",
                                     Color{1, 0.1f, 0.05f, 0.45f});
    RectTransform* badge =
        Widget("Badge", alertRt->transform(), Vec2(0.5f, 0.5f), Vec2(0, 330), Vec2(150, 150));
    FlightOverlayPicture(badge, "circle", Color{0.9f, 0.12f, 0.08f, 0.95f});
    FlightOverlayLabel(Stretch("Mark", badge->transform()), "<b>!</b>", 110);
}

// Two pictures with the same ring sprite lie on top of each other: a faint full ring as the track
// and an orange one that is filled around the circle. The component gets the panel as well as the
// fill, so it can place the gauge under the finger.
void BuildBoostSlider(Transform* root) {
    RectTransform* area = Stretch("BoostSlider", root);
    auto* slider = area->gameObject()->AddComponent<BoostSliderController>();
    slider->canvasGroup = area->gameObject()->AddComponent<engine::CanvasGroup>();
    // The gauge appears where the finger is, so it must not take the touch that is steering or
    // boosting.
    slider->canvasGroup->blocksRaycasts = false;
    auto* canvas = area->gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 4;
    slider->boostSliderCanvas = canvas;
    RectTransform* panel =
        Widget("Panel", area->transform(), Vec2(0, 0), Vec2(540, 700), Vec2(260, 260));
    slider->boostSliderPanel = panel;
    FlightOverlayPicture(panel, "ring", Color{1, 1, 1, 0.35f});
    slider->boostFillImage =
        FlightOverlayPicture(Stretch("Fill", panel->transform()), "ring", kBoost);
    slider->boostFillImage->type = engine::ImageType::Filled;
    slider->boostFillImage->fillMethod = engine::FillMethod::Radial360;
    slider->boostFillImage->fillOrigin = 2;
    FlightOverlayPicture(
        Widget("Icon", panel->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(96, 96)), "arrow",
        Color::White());
}

// BoostButton sits on the holder, which stays active, and gets the visible button as `visual`.
// Putting the component on the button would make it inactive together with what it shows.
void BuildBoostButton(Transform* root) {
    RectTransform* holder = Stretch("BoostButton", root);
    auto* boost = holder->gameObject()->AddComponent<BoostButton>();
    RectTransform* button =
        Widget("Button", holder->transform(), Vec2(1, 0), Vec2(-150, 300), Vec2(200, 200));
    // Here the circle takes touches and the arrow on top of it does not, so a press on the arrow
    // still lands on the button.
    FlightOverlayPicture(button, "circle", kBoost, true);
    FlightOverlayPicture(
        Widget("Icon", button->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(100, 100)), "arrow",
        Color::White());
    boost->visual = button->gameObject();
    button->gameObject()->SetActive(false);
}

// Builds the offer popup in the same way as the boost button: the component on an active holder,
// the popup below it hidden. The threshold and the refills are shares of the tank from the flight
// data, so 0.2 means a fifth.
void BuildExtraFuel(Transform* root, const FlightData& flight) {
    RectTransform* holder = Stretch("ExtraFuel", root);
    auto* offer = holder->gameObject()->AddComponent<ExtraFuelButton>();
    offer->lowFuel = flight.extraFuelBelow;
    offer->refills = flight.extraFuelRefills;
    RectTransform* popup = Widget("Popup", holder->transform(), Vec2(0.5f, 0), Vec2(0, 380),
                                  Vec2(640, 300), Vec2(0.5f, 0));
    FlightOverlayPicture(popup, "rounded", Color{0.08f, 0.12f, 0.24f, 0.9f});
    FlightOverlayPicture(
        Widget("Icon", popup->transform(), Vec2(0, 0.5f), Vec2(120, 0), Vec2(180, 220)),
        "icon/fueltank/8", Color::White());
    offer->percentText = FlightOverlayLabel(
        Widget("Percent", popup->transform(), Vec2(0.5f, 0.5f), Vec2(10, 60), Vec2(260, 110)),
        "+20%", 84, engine::TextAlignment::MiddleCenter, Color{0.55f, 1, 0.45f, 1});
    RectTransform* claim =
        Widget("Claim", popup->transform(), Vec2(0.5f, 0.5f), Vec2(90, -70), Vec2(280, 110));
    // Of the popup's pictures this one alone takes touches; a press beside the claim button passes
    // through the popup to the flight controls.
    FlightOverlayPicture(claim, "rounded", Color{0.25f, 0.78f, 0.3f, 1}, true);
    // The arrow sprite is turned by a quarter about z, so the same picture serves as a play sign.
    FlightOverlayPicture(
        Widget("Play", claim->transform(), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(64, 64)), "arrow",
        Color::White())
        ->rectTransform()
        ->transform()
        ->SetLocalEulerAngles(engine::Vec3(0, 0, -90));
    auto* button = claim->gameObject()->AddComponent<engine::Button>();
    // The handler keeps a plain pointer to `offer`. That component sits on the holder above the
    // popup, so the button and its target belong to the same branch of the scene.
    button->onClick.AddListener([offer] { offer->ClickExtraFuelButton(); }, offer);
    auto* animator = claim->gameObject()->AddComponent<engine::Animator>();
    animator->AddState("Idle");
    // NotReady names Idle as the state that follows it, so the button comes back to rest without
    // another call.
    animator->AddState("NotReady", 0.4f, "Idle");
    animator->AddTransition("", "NotReady", "NotReady");
    offer->claimAnimator = animator;
    offer->extraFuelPopupController = popup->gameObject();
    popup->gameObject()->SetActive(false);
}

// Unlike the gauges, the caption has no component of its own: the camera controller gets the
// object to show and the text to fill. With a null `camera` the caption is still built but stays
// hidden.
void BuildCollectCaption(Transform* root, CameraController* camera) {
    RectTransform* caption =
        Widget("Collected", root, Vec2(0.5f, 0.5f), Vec2(0, 420), Vec2(760, 170));
    FlightOverlayPicture(caption, "rounded", kFlightOverlayPanel);
    Text* text = FlightOverlayLabel(Stretch("Text", caption->transform()), "", 76,
                                    engine::TextAlignment::MiddleCenter, Color{1, 0.86f, 0.25f, 1});
    caption->gameObject()->SetActive(false);
    if (camera) {
        camera->collected = caption->gameObject();
        camera->collectableText = text;
    }
}

}  // namespace

void BuildFlightOverlay(InstanceManager::Managers& managers, Transform* ingameScreen,
                        const FlightData& flight) {
    // Without a parent screen nothing is built and the managers are left as they were; the level
    // goes on without gauges.
    if (!ingameScreen) {
        engine::Log::Warn("flight overlay: no in-game screen; the flight gauges are left out");
        return;
    }
    Transform* root = Stretch("FlightOverlay", ingameScreen)->transform();
    BuildAltitude(root);
    BuildHeat(root);
    BuildHeatAlert(root);
    BuildBoostSlider(root);
    BuildExtraFuel(root, flight);
    BuildBoostButton(root);
    // BuildFlight sets cameraController, so it has to run before this function; otherwise the
    // caption is not connected to anything.
    BuildCollectCaption(root, managers.cameraController);
}
