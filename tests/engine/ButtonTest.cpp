// Touches reach the right button: a click needs press and release over it, blocked or
// disabled buttons take no clicks, the topmost of overlapping buttons wins, and a click
// handler may switch its own button off.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/UiEvent.h"

using namespace engine;

namespace {

// Feeds pointer states into a running engine and counts the clicks that come out. SetUp makes the
// event system and a canvas, MakeButton puts a button with a click counter on a canvas, and Press
// and Release each feed one pointer state and then run one frame, because the UI reacts during the
// frame. Tests compare counters after such taps, and some also ask the event system what is
// pressed or whether the touch is over UI.
struct Ui : ::testing::Test {
    Engine engine;
    Canvas* canvas = nullptr;
    void SetUp() override {
        // Buttons are laid out in canvas units that are twice as fine as this screen, so canvas
        // point (540, 960) lands on pixel (270, 480).
        engine.input.SetScreenSize(540, 960);
        NewObject("EventSystem")->AddComponent<EventSystem>();
        canvas = NewObject("Canvas")->AddComponent<Canvas>();
    }
    // A 200x100 (reference pixels) button centred at a canvas point; 100x50 screen pixels.
    Button* MakeButton(Transform* parent, const char* name, Vec2 canvasCentre, int* clicks) {
        auto* go = NewObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors in the corner (0, 0), the anchored position is simply the canvas point
        // counted from that corner.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition(canvasCentre);
        // The image is what a touch hits; a later case clears its raycastTarget and the touch then
        // passes through.
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must live as long as the button can
        // be clicked. Null adds no listener, for tests that bring their own.
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Press(Vec2 p) {
        engine.input.Feed(true, p);
        engine.Frame(1.f / 60);
    }
    void Release(Vec2 p) {
        engine.input.Feed(false, p);
        engine.Frame(1.f / 60);
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
};

constexpr Vec2 kOn{270, 480};  // screen point over a button at canvas (540, 960)
// 220 pixels from the button's centre, while its half height is 25.
constexpr Vec2 kOff{270, 700};

}  // namespace

TEST_F(Ui, ClickNeedsPressAndReleaseOverTheButton) {
    int clicks = 0;
    MakeButton(canvas->transform(), "Buy", {540, 960}, &clicks);
    Press(kOn);
    // No new input is fed, so the pointer stays down for these frames.
    for (int i = 0; i < 5; ++i) engine.Frame(1.f / 60);
    EXPECT_EQ(clicks, 0) << "holding is not clicking";
    Release(kOff);
    EXPECT_EQ(clicks, 0) << "released elsewhere";
    // Starts a fresh touch off the button; moving onto it before the release must not turn it into
    // a click.
    Press(kOff);
    Release(kOn);
    EXPECT_EQ(clicks, 0) << "pressed elsewhere";
    Tap(kOn);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, BlockedOrSwitchedOffButtonsTakeNoClick) {
    struct Case {
        const char* name;
        // The cases capture nothing, so their lambdas convert to plain function pointers.
        void (*block)(Button*, Canvas*);
        bool stillOverUi;  // whether the touch is still kept from the game
    } cases[] = {
        {"not interactable", [](Button* b, Canvas*) { b->SetInteractable(false); }, true},
        {"group not interactable",
         [](Button* b, Canvas*) {
             b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
         },
         true},
        {"parent group lets touches through",
         [](Button*, Canvas* c) {
             // The group sits on the canvas object, so this case also checks that the setting
             // reaches the button below it.
             c->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         false},
        {"canvas disabled", [](Button*, Canvas* c) { c->SetEnabled(false); }, false},
        {"object inactive", [](Button* b, Canvas*) { b->gameObject()->SetActive(false); }, false},
        {"image not a raycast target",
         [](Button* b, Canvas*) { b->GetComponent<Image>()->raycastTarget = false; }, false},
        {"button component disabled", [](Button* b, Canvas*) { b->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        auto* go = NewObject("Canvas2");
        auto* cv = go->AddComponent<Canvas>();
        cv->sortingOrder = 10;
        int clicks = 0;
        Button* b = MakeButton(go->transform(), "B", {540, 960}, &clicks);
        c.block(b, cv);
        Press(kOn);
        // Asked while the finger is still down. A button that merely refuses clicks still covers
        // the game, whereas a hidden one does not.
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.stillOverUi) << c.name;
        Release(kOn);
        EXPECT_EQ(clicks, 0) << c.name;
        Destroy(go);
        // Destroy waits for the end of a frame. Without this one the old canvas would overlap the
        // next case, with a listener pointing at a counter that is gone.
        engine.Frame(1.f / 60);
    }
}

TEST_F(Ui, TopmostOfOverlappingButtonsGetsTheClick) {
    int under = 0, over = 0, low = 0;
    MakeButton(canvas->transform(), "Under", {540, 960}, &under);
    // At 200 wide this button spans x 460 to 660 and the other 440 to 640, so the tap at canvas x
    // 540 is inside both.
    MakeButton(canvas->transform(), "Over", {560, 960}, &over);
    Tap(kOn);
    EXPECT_EQ(over, 1) << "the later sibling is drawn on top";
    EXPECT_EQ(under, 0);

    // A canvas with a higher sorting order is above, even when made earlier.
    canvas->sortingOrder = 5;
    auto* lowCanvas = NewObject("Low")->AddComponent<Canvas>();
    MakeButton(lowCanvas->transform(), "LowButton", {540, 960}, &low);
    Tap(kOn);
    EXPECT_EQ(over, 2);
    EXPECT_EQ(low, 0);
    canvas->SetEnabled(false);
    Tap(kOn);
    EXPECT_EQ(low, 1) << "with the upper canvas hidden the touch reaches the lower one";
}

TEST_F(Ui, ClickHandlerMaySwitchOffOrDestroyItsOwnButton) {
    int later = 0;
    Button* b = MakeButton(canvas->transform(), "Close", {540, 960}, nullptr);
    // Added first, so the button is already inactive when the second listener's turn comes.
    b->onClick.AddListener([b] { b->gameObject()->SetActive(false); });
    b->onClick.AddListener([&later] { ++later; });
    Tap(kOn);
    EXPECT_EQ(later, 1) << "listeners after the one that hid the button still run";
    EXPECT_FALSE(b->gameObject()->activeSelf());
    Tap(kOn);
    EXPECT_EQ(later, 1);

    int clicks = 0;
    Button* d = MakeButton(canvas->transform(), "Gone", {540, 960}, &clicks);
    // MakeButton's counter was added earlier and runs first. The object outlives its own handler
    // because Destroy takes effect at the end of the frame.
    d->onClick.AddListener([d] { Destroy(d->gameObject()); });
    Tap(kOn);
    // The button is gone by now, so the count has to stay at 1.
    Tap(kOn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine.Find("Canvas/Gone"), nullptr);
}

TEST_F(Ui, ButtonDeactivatedWhileHeldGetsNoClick) {
    int clicks = 0;
    Button* b = MakeButton(canvas->transform(), "Go", {540, 960}, &clicks);
    Press(kOn);
    EXPECT_EQ(EventSystem::current()->pressed(), b->gameObject());
    b->gameObject()->SetActive(false);
    // One frame passes with the button inactive. Reactivating it afterwards must not bring the old
    // press back.
    engine.Frame(1.f / 60);
    b->gameObject()->SetActive(true);
    Release(kOn);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current()->pressed(), nullptr);
}

TEST(UiEvents, ListenerOfADestroyedOwnerIsSkipped) {
    Engine engine;
    auto* owner = NewObject("Owner");
    UiEvent<int> ev;
    int sum = 0;
    // The owner passed here ties the listener's life to that object; the second listener has none
    // and keeps running.
    ev.AddListener([&sum](int v) { sum += v; }, owner);
    ev.AddListener([&sum](int v) { sum += 10 * v; });
    ev.Invoke(1);
    Destroy(owner);
    engine.Frame(1.f / 60);
    ev.Invoke(1);
    // The first call adds 1 + 10 and the second only 10, which makes 21. It would be 22 if the
    // destroyed owner's listener still ran.
    EXPECT_EQ(sum, 21);
}
