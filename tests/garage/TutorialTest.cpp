// The tutorial on the real level scene: touches fed at the on-screen controls walk it step by
// step, and each step's prompt, hand and blockers are read back from the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/Subscriptions.h"
#include "game/garage/ClickHandCustom.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using engine::Vec2;
using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using S = TutorialStates;

namespace {

// Counts what the tutorial announces. The handlers are bound to this object's address, so it must
// outlive the subscriptions. Nothing sets the counts back to zero, so they add up over every Load
// in a test.
struct Raised {
    int forceOpened = 0, finished = 0, liftOffs = 0;
    void OnUpgradePopupForceOpenedHandler() { ++forceOpened; }
    void OnTutorialFinishedHandler() { ++finished; }
    void OnLiftOffHandler() { ++liftOffs; }
};

// Order of the members matters: game is built with a reference to store, so store comes first, and
// subscriptions is destroyed before raised, whose address its handlers hold.
struct Tutorial : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    Raised raised;
    Orrinth::Core::Subscriptions subscriptions;

    void SetUp() override {
        // Heard from the boot's first frame, at every start.
        game.beforeLoad = [this] {
            // The hook is kept for each boot of the test, so the handlers of the start before are
            // dropped first; otherwise each Load would add another set to the collection.
            subscriptions.Release();
            subscriptions += EventManager::OnUpgradePopupForceOpened.Subscribe(
                Bind<&Raised::OnUpgradePopupForceOpenedHandler>(&raised));
            subscriptions += EventManager::OnTutorialFinished.Subscribe(
                Bind<&Raised::OnTutorialFinishedHandler>(&raised));
            subscriptions +=
                EventManager::OnLiftOff.Subscribe(Bind<&Raised::OnLiftOffHandler>(&raised));
        };
    }
    // A start of the game on the saved progress (a restart keeps the store and what was heard).
    // From the boot scene, as the game starts: the flow moves the screens to the garage.
    void Load() {
        // The 30 frames run before Boot returns, so callers see a garage that has already settled,
        // and the fixed seed keeps runs alike. The engine pointer is taken anew after each boot;
        // pointers to slots or mounts fetched before a Load should be looked up again too.
        game.Boot({.scene = 0, .frames = 30, .width = 540, .height = 960, .seed = 11});
        eng = &game.engine();
    }
    void Step(int n = 1) { game.Step(n); }
    TutorialManager* tm() const { return InstanceManager::Managers::instance->tutorialManager; }
    ClickHandCustom* hand() const { return tm()->clickHand; }
    // Reads the store and not the manager, so a check on it proves that the step was written and
    // would survive a restart.
    S saved() const { return static_cast<S>(store.GetInt("TutorialState", -1)); }
    DeskSlot* slot(int i) const {
        return InstanceManager::Managers::instance->deskController->deskSlots.at(
            static_cast<size_t>(i));
    }
    // Returns the lowest matching index, or -1 when no slot holds that kind. Check for -1 before
    // passing the result to slot(), where the cast to size_t makes it a huge index and at()
    // throws.
    int FirstSlot(RocketPartType t) const {
        auto& slots = InstanceManager::Managers::instance->deskController->deskSlots;
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i]->slotState == t) return static_cast<int>(i);
        return -1;
    }
    // Gives null for a path that is not in the scene. Centre uses the result unchecked, so its
    // path must name an existing object with a RectTransform.
    engine::RectTransform* Rect(const std::string& path) const {
        engine::GameObject* go = eng->Find(path);
        return go ? go->GetComponent<engine::RectTransform>() : nullptr;
    }
    Vec2 Centre(const std::string& path) const { return Rect(path)->ScreenRect().center(); }
    Vec2 Pixel(const Vec3& world) const {
        return Vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    // Aims 0.45 up the part's own y axis, so that the touch falls on the body and not on its base.
    // The slot must hold a part.
    Vec2 PartPixel(const Slot* s) const {
        return Pixel(s->slotPart->transform()->TransformPoint(Vec3(0, 0.45f, 0)));
    }
    // Works back from the mount to the finger: finger plus rayDetectOffset has to land on the
    // mount's centre. With a centre at (300, 600) and an offset of (0, 80), for example, the
    // finger goes to (300, 520). The collider's box gives the centre when there is one, since the
    // transform's origin need not be in its middle.
    Vec2 MountPixel(const Slot* s) const {
        const Vec3 c = s->gameObject()->GetComponent<engine::BoxCollider>()
                           ? s->gameObject()->GetComponent<engine::BoxCollider>()->WorldBox().center
                           : s->transform()->position();
        return Pixel(c) - Vec2(InstanceManager::Managers::instance->inputManager->rocketPartDetector
                                   ->rayDetectOffset);
    }
    RocketSlot* Mount(RocketSlot::SlotPosition p) const {
        for (RocketSlot* r : eng->FindObjectsOfType<RocketSlot>())
            if (r->slotPosition == p) return r;
        return nullptr;
    }
    // The press and the release each get a frame of their own; fed together before one Step, the
    // release would replace the press before the game could read it.
    void Tap(Vec2 p) {
        eng->input.Feed(true, p);
        Step();
        eng->input.Feed(false, p);
        Step();
    }
    void TapObject(const std::string& path) { Tap(Centre(path)); }
    void Drag(Vec2 from, Vec2 to) {
        eng->input.Feed(true, from);
        Step();
        // Six even moves, the last one exactly on the target: from x = 100 to x = 400 the finger
        // passes 150, 200, 250, 300, 350 and 400. The part is thus carried across the screen, and
        // the release happens where it already is.
        for (int i = 1; i <= 6; ++i) {
            eng->input.Feed(true, from + (to - from) * (static_cast<float>(i) / 6.f));
            Step();
        }
        eng->input.Feed(false, to);
        Step();
    }
    // The fingertip of the hand, in screen pixels.
    Vec2 Fingertip() const { return hand()->rectTransform->screenPosition(); }
    // Asks for active and enabled together, so the hand counts as hidden whether its canvas is
    // switched off or an object above it is inactive.
    bool HandShown() const { return hand()->canvas->isActiveAndEnabled(); }
    // Looks at the blocker's own active flag only, not at the canvas above it. A blocker that is
    // not found reads as off.
    bool On(const char* blocker) const {
        engine::GameObject* go =
            eng->Find(std::string("UI/Tutorial/TutorialPreventCanvas/") + blocker);
        return go && go->activeSelf();
    }
    // Unlike On, this also needs the canvas to be active and enabled, because the close blocker
    // sits on a canvas of its own.
    bool CloseOn() const {
        engine::GameObject* go = eng->Find("UI/Tutorial/ClosePreventCanvas/ClosePrevent");
        return go && go->activeSelf() &&
               eng->Find("UI/Tutorial/ClosePreventCanvas")
                   ->GetComponent<engine::Canvas>()
                   ->isActiveAndEnabled();
    }
    std::string Prompt() const { return tm()->tutorialText->text; }
    // The turn is read from the text's parent; the text has a turn of its own, which the table
    // test below checks separately.
    float PromptAngle() const {
        return tm()->tutorialText->transform()->parent()->localEulerAngles().z;
    }
    static bool Near(Vec2 a, Vec2 b, float px) { return glm::length(a - b) <= px; }
};

constexpr const char* kBuy = "UI/Screens/Ingame/Cockpit/BuyButton";
constexpr const char* kLiftOff = "UI/Screens/Ingame/Cockpit/LiftOffButton";

}  // namespace

TEST_F(Tutorial, NewPlayerIsAskedToBuyWithTheHandOnTheBuyButtonAndMoneyForOnePart) {
    Load();
    EXPECT_EQ(saved(), S::Buy);
    EXPECT_EQ(Prompt(), "点击购买");
    EXPECT_TRUE(HandShown());
    EXPECT_TRUE(Rect(kBuy)->ContainsScreenPoint(Fingertip()))
        << "the hand points at the buy button";
    EXPECT_FALSE(On("ModulePrevent"));
    EXPECT_TRUE(On("LiftOffPrevent"));
    EXPECT_TRUE(On("IncomePrevent"));
    EXPECT_GE(GameAssets::Instance().Long("totalCurrency").Value(), 18)
        << "the starting money pays the first part";
    EXPECT_TRUE(eng->Find(kBuy)->GetComponent<engine::Button>()->interactable());

    // Lift-off is blocked: a tap on it launches nothing.
    TapObject(kLiftOff);
    EXPECT_EQ(raised.liftOffs, 0);
    EXPECT_EQ(saved(), S::Buy);
}

// One long walk in which each stage starts from the save and scene left by the one before, so the
// order cannot be changed. ASSERT guards the steps that the later stages build on.
TEST_F(Tutorial, RealTouchesWalkBuyDragGoHoldReleaseLootBoxMergeUpgradeToFinished) {
    Load();
    TapObject(kBuy);
    Step(10);
    ASSERT_EQ(saved(), S::DragDrop);
    EXPECT_EQ(Prompt(), "拖动添加");
    EXPECT_TRUE(On("ModulePrevent")) << "no second part during the drag lesson";
    EXPECT_TRUE(On("LiftOffPrevent"));
    const int booster = FirstSlot(RocketPartType::Booster);
    ASSERT_GE(booster, 0);
    // The lesson starts as the part is bought; the hand finds the new booster on its next cycle.
    Step(100);
    EXPECT_EQ(hand()->slotIndex, booster);
    EXPECT_TRUE(Near(Fingertip(), PartPixel(slot(booster)), 60))
        << "the hand starts on the booster";

    // A restart in the drag lesson shows it again.
    Load();
    EXPECT_EQ(saved(), S::DragDrop);
    EXPECT_EQ(Prompt(), "拖动添加");
    EXPECT_TRUE(HandShown());

    // Fetched only after the restart, so it belongs to the scene now running. The booster's slot
    // index may be kept from before, since the desk comes back from the save with the part in the
    // same slot.
    RocketSlot* mount = Mount(RocketSlot::SlotPosition::MiddleLeft1);
    ASSERT_NE(mount, nullptr);
    Drag(PartPixel(slot(booster)), MountPixel(mount));
    Step(5);
    ASSERT_EQ(saved(), S::Go);
    EXPECT_EQ(Prompt(), "点击启动");
    EXPECT_FALSE(On("LiftOffPrevent"));
    EXPECT_TRUE(On("ModulePrevent"));
    EXPECT_TRUE(Rect(kLiftOff)->ContainsScreenPoint(Fingertip()));

    TapObject(kLiftOff);
    Step(5);
    EXPECT_EQ(raised.liftOffs, 1);
    ASSERT_EQ(saved(), S::HoldForSpeed) << "the first lift-off ever teaches the boost";
    EXPECT_EQ(Prompt(), "长按加速");
    EXPECT_FLOAT_EQ(PromptAngle(), 0);
    EXPECT_FALSE(On("ModulePrevent") || On("LiftOffPrevent") || On("IncomePrevent"));

    // Hold until the heat alert asks to let go, then let go until it clears.
    const Vec2 middle(270, 480);
    eng->input.Feed(true, middle);
    // At 60 frames a second this waits at most 20 seconds (1200 frames). If the alert never comes,
    // the loop still ends and the ASSERT after it reports the step that was reached.
    for (int i = 0; i < 60 * 20 && saved() == S::HoldForSpeed; ++i) {
        eng->input.Feed(true, middle);
        Step();
    }
    ASSERT_EQ(saved(), S::Release) << "holding heats the shield to its alert";
    EXPECT_EQ(Prompt(), "释放冷却");
    eng->input.Feed(false, middle);
    // No new touch is fed here: the finger stays up as last fed while the shield cools, under the
    // same limit of 1200 frames.
    for (int i = 0; i < 60 * 20 && saved() == S::Release; ++i) Step();
    EXPECT_EQ(saved(), S::HoldForSpeed) << "cooling down brings the hold lesson back";

    // Back in the garage with a loot box picked up in flight.
    store.SetInt("loot_box_collected", 1);
    Load();
    Step(90);
    // The saved step was still HoldForSpeed at this start, one of the steps that placed loot boxes
    // move on to CollectableClick. From Go the same boxes would change nothing, as the cue table
    // in the last test shows.
    ASSERT_EQ(saved(), S::CollectableClick);
    EXPECT_EQ(Prompt(), "点击打开");
    const int box = FirstSlot(RocketPartType::LootBox);
    ASSERT_GE(box, 0);
    EXPECT_TRUE(On("ModulePrevent") && On("LiftOffPrevent") && On("IncomePrevent"));
    Tap(Pixel(slot(box)->lootBox->transform()->TransformPoint(Vec3(0, 0.4f, 0))));
    // The box shakes before its part appears, so the opening needs some frames before the desk can
    // be searched for the booster.
    Step(30);
    ASSERT_EQ(saved(), S::Merge);
    EXPECT_EQ(Prompt(), "拖动合并");
    EXPECT_FALSE(On("ModulePrevent") || On("LiftOffPrevent") || On("IncomePrevent"));

    // The box's part (a booster before the merge lesson is over) merges with the mounted one.
    const int part = FirstSlot(RocketPartType::Booster);
    ASSERT_GE(part, 0);
    mount = Mount(RocketSlot::SlotPosition::MiddleLeft1);
    ASSERT_NE(mount, nullptr);
    Drag(PartPixel(slot(part)), MountPixel(mount));
    Step(5);
    // Two equal boosters make one a level higher, here 1 and 1 to 2. An empty mount reads as level
    // 0, so a failed drop shows up as a wrong number and not as a null access.
    EXPECT_EQ(mount->slotPart ? mount->slotPart->Level() : 0, 2);
    EXPECT_EQ(saved(), S::Go);
    EXPECT_EQ(store.GetInt("isMergeFinished", 0), 1);

    // With the second planet the current one, the next start opens the upgrade lesson.
    store.SetInt("currentPlanet", 1);
    store.SetInt("targetPlanet", 2);
    Load();
    // The upgrade popup is forced open during the boot itself, which is heard because the handlers
    // are added in beforeLoad.
    EXPECT_GE(raised.forceOpened, 1);
    ASSERT_EQ(saved(), S::IncomeUpgrade);
    EXPECT_EQ(Prompt(), "点击升级");
    EXPECT_TRUE(On("ModulePrevent") && On("LiftOffPrevent") && On("IncomePrevent") && CloseOn());

    // The upgrade panel finishes the tutorial once the income upgrade is bought.
    tm()->SwitchTutorialState(S::Finished);
    EXPECT_EQ(raised.finished, 1);
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(On("ModulePrevent") || On("LiftOffPrevent") || On("IncomePrevent") || CloseOn());
    // The counts run on across restarts, so the value before the Load is kept and compared: a
    // finished save must not force the popup open once more.
    const int opened = raised.forceOpened;
    Load();
    EXPECT_EQ(saved(), S::Finished) << "finished for good";
    EXPECT_EQ(raised.forceOpened, opened);
    EXPECT_FALSE(HandShown());
}

TEST_F(Tutorial, EachStepShowsItsPromptRotationAndBlockers) {
    // One row for each step. income, liftOff and module tell whether that blocker is on, so true
    // means the control cannot be used. A null prompt leaves the text unchecked, for the steps
    // that hide the hand.
    struct Case {
        S state;
        const char* prompt;
        float angle;
        bool income, liftOff, module;
        int close;  // -1: left as it was (on, from the step before)
        bool hand;
    } cases[] = {
        {S::Buy, "点击购买", 180, true, true, false, 0, true},
        {S::DragDrop, "拖动添加", 180, true, true, true, 0, true},
        {S::Go, "点击启动", 180, true, false, true, 0, true},
        {S::HoldForSpeed, "长按加速", 0, false, false, false, 0, true},
        {S::Release, "释放冷却", 0, false, false, false, 0, true},
        {S::Swerve, "转弯旋转", 180, false, false, false, 0, true},
        {S::CollectableClick, "点击打开", 180, true, true, true, 0, true},
        {S::Merge, "拖动合并", 180, false, false, false, -1, true},
        {S::OpenUpgradePanel, "点击打开", 0, true, true, true, 0, true},
        {S::IncomeUpgrade, "点击升级", 0, true, true, true, 1, true},
        {S::Idle, nullptr, 0, false, false, false, -1, false},
        {S::Finished, nullptr, 0, false, false, false, 0, false},
    };
    // A finished save keeps the boot and the desk's events from moving the step, so each row
    // starts only from the switches made in the loop.
    store.SetInt("TutorialState", static_cast<int>(S::Finished));
    Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.state));
        // closePrevent on beforehand, so "left as it was" shows.
        tm()->SwitchTutorialState(S::IncomeUpgrade);
        tm()->SwitchTutorialState(c.state);
        EXPECT_EQ(saved(), c.state);
        if (c.prompt) {
            EXPECT_EQ(Prompt(), c.prompt);
            // Adding 360 before the remainder brings negative angles into range: -180 becomes 180,
            // and 0 becomes 360 and then 0 again.
            EXPECT_NEAR(std::fmod(PromptAngle() + 360.f, 360.f), c.angle, 0.01f);
            // The text must turn by the same angle as its parent. At 180 the two turns add up to
            // 360, so the words stay upright while the parent is turned over.
            EXPECT_NEAR(
                std::fmod(tm()->tutorialText->transform()->localEulerAngles().z + 360.f, 360.f),
                c.angle, 0.01f);
        }
        EXPECT_EQ(On("IncomePrevent"), c.income);
        EXPECT_EQ(On("LiftOffPrevent"), c.liftOff);
        EXPECT_EQ(On("ModulePrevent"), c.module);
        // Both 1 and -1 expect the blocker on: 1 because the step turns it on, -1 because the step
        // does not touch what IncomeUpgrade set just before. Only 0 expects it off.
        EXPECT_EQ(CloseOn(), c.close != 0);
        EXPECT_EQ(HandShown(), c.hand);
    }
}

TEST_F(Tutorial, HandAnimationsFollowTheirCyclesInRealTime) {
    store.SetInt("TutorialState", static_cast<int>(S::Finished));
    Load();
    auto pressed = [&] { return hand()->Pressed->activeSelf(); };
    // Hold: pressed 1 s, released 0.3 s; a slowed game clock does not stretch it.
    eng->time.timeScale = 0.2f;
    tm()->SwitchTutorialState(S::HoldForSpeed);
    EXPECT_TRUE(pressed());
    // 54 frames are 0.9 s, still inside the 1 s press. The next 12 make 1.1 s, in the released
    // part, and 18 more make 1.4 s, past the 1.3 s cycle and pressed again. On the game clock at
    // 0.2 speed, 1.1 s would count as only 0.22 s and the hand would still be down.
    Step(54);
    EXPECT_TRUE(pressed());
    Step(12);
    EXPECT_FALSE(pressed());
    Step(18);
    EXPECT_TRUE(pressed()) << "the next cycle";
    eng->time.timeScale = 1.f;

    // Release: 200 px higher than the hold, released first.
    const Vec2 hold = hand()->rectTransform->anchoredPosition();
    tm()->SwitchTutorialState(S::Release);
    EXPECT_FALSE(pressed());
    EXPECT_TRUE(Near(hand()->rectTransform->anchoredPosition(), hold + Vec2(0, 200), 0.01f));

    // Swerve: the arrow shows and the hand sweeps 200 px either side; leaving hides the arrow.
    tm()->SwitchTutorialState(S::Swerve);
    // The sweep starts at the left end and takes 60 frames, one second, to each side. The checks
    // after it allow 5 px, as a frame need not fall exactly on the turning point.
    const Vec2 centre = hand()->swervePositon;
    EXPECT_TRUE(hand()->swerveArrow->activeSelf());
    EXPECT_TRUE(Near(hand()->rectTransform->anchoredPosition(), centre - Vec2(200, 0), 0.01f));
    Step(60);
    EXPECT_NEAR(hand()->rectTransform->anchoredPosition().x, centre.x + 200, 5);
    Step(60);
    EXPECT_NEAR(hand()->rectTransform->anchoredPosition().x, centre.x - 200, 5);
    tm()->SwitchTutorialState(S::Idle);
    EXPECT_FALSE(hand()->swerveArrow->activeSelf());
    EXPECT_FALSE(hand()->isSwerve);
    // Taken after the switch to Idle, so the 30 frames that follow would show a sweep that was
    // still running.
    const Vec2 stopped = hand()->rectTransform->anchoredPosition();
    Step(30);
    EXPECT_TRUE(Near(hand()->rectTransform->anchoredPosition(), stopped, 0.01f))
        << "the sweep is killed with its loop";
}

TEST_F(Tutorial, HandPositionsLieOverEveryDeskSlotAndTheBoosterMount) {
    store.SetInt("TutorialState", static_cast<int>(S::Finished));
    Load();
    auto& slots = InstanceManager::Managers::instance->deskController->deskSlots;
    ASSERT_EQ(hand()->slotHandPosition.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        // The finished tutorial shows no hand, so the position set here is not overwritten by a
        // lesson's animation. After one frame the fingertip is compared with the slot as the
        // camera sees it.
        hand()->rectTransform->SetAnchoredPosition(hand()->slotHandPosition[i]);
        Step();
        const Vec2 slotPx = Pixel(slots[i]->transform()->position() + Vec3(0, 0.4f, 0));
        EXPECT_TRUE(Near(Fingertip(), slotPx, 30))
            << "slot " << i << " at " << slotPx.x << "," << slotPx.y << " hand " << Fingertip().x
            << "," << Fingertip().y;
    }
    RocketSlot* mount = Mount(RocketSlot::SlotPosition::MiddleLeft1);
    ASSERT_NE(mount, nullptr);
    hand()->rectTransform->SetAnchoredPosition(hand()->rocketBosterPosition);
    Step();
    // Compares with the mount's own position, without the detector's offset that MountPixel takes
    // off: the hand has to point at the mount itself, not at where a dragging finger would be.
    EXPECT_TRUE(Near(Fingertip(), Pixel(mount->transform()->position()), 40))
        << "mount at " << Pixel(mount->transform()->position()).x << ","
        << Pixel(mount->transform()->position()).y;
}

// Nothing else is in the store, so there is no progress to rebuild the step from and the tutorial
// starts over. With signs of progress in the save, a damaged step becomes Finished instead.
TEST_F(Tutorial, ADamagedSavedStepStartsAtBuy) {
    store.SetInt("TutorialState", 42);
    Load();
    EXPECT_EQ(saved(), S::Buy);
    EXPECT_EQ(Prompt(), "点击购买");
}

// The desk tells the tutorial what happened; each step moves on only on its own cue.
TEST_F(Tutorial, DeskEventsMoveOnlyTheStepsTheyBelongTo) {
    // Each cue stands for one event raised in the switch below. PartMoved and PartsMerged share
    // OnPartPlaced and differ only in its two arguments. A row whose from and to are equal says
    // that the cue must leave that step alone.
    enum class Cue { PartSpawning, LootBoxesPlaced, LootBoxOpened, PartMoved, PartsMerged };
    struct Case {
        Cue cue;
        S from, to;
    };
    const Case cases[] = {
        {Cue::PartSpawning, S::Buy, S::DragDrop},
        {Cue::PartSpawning, S::DragDrop, S::DragDrop},
        {Cue::PartSpawning, S::Finished, S::Finished},
        {Cue::LootBoxesPlaced, S::HoldForSpeed, S::CollectableClick},
        {Cue::LootBoxesPlaced, S::Release, S::CollectableClick},
        {Cue::LootBoxesPlaced, S::Go, S::Go},
        {Cue::LootBoxesPlaced, S::Finished, S::Finished},
        {Cue::LootBoxOpened, S::CollectableClick, S::Merge},
        {Cue::LootBoxOpened, S::Buy, S::Merge},
        {Cue::LootBoxOpened, S::Idle, S::Idle},
        {Cue::LootBoxOpened, S::OpenUpgradePanel, S::OpenUpgradePanel},
        {Cue::LootBoxOpened, S::Finished, S::Finished},
        {Cue::PartMoved, S::DragDrop, S::Go},
        {Cue::PartMoved, S::Merge, S::Go},
        {Cue::PartMoved, S::Buy, S::Buy},
        {Cue::PartMoved, S::Finished, S::Finished},
        {Cue::PartsMerged, S::Merge, S::Merge},  // a landing's merge: no step of its own
    };
    Load();
    for (const Case& c : cases) {
        // Puts the step in place without a new start of the game, so one Load serves all rows. It
        // has to reach the store as well: the rows that expect no move read the from step back
        // through saved().
        tm()->SetTutorialState(c.from);
        switch (c.cue) {
            case Cue::PartSpawning:
                EventManager::OnDeskPartSpawning.Raise();
                break;
            case Cue::LootBoxesPlaced:
                EventManager::OnLootBoxesPlaced.Raise();
                break;
            case Cue::LootBoxOpened:
                EventManager::OnLootBoxOpened.Raise();
                break;
            case Cue::PartMoved:
                EventManager::OnPartPlaced.Raise(false, true);
                break;
            case Cue::PartsMerged:
                EventManager::OnPartPlaced.Raise(true, false);
                break;
        }
        EXPECT_EQ(saved(), c.to) << "cue " << static_cast<int>(c.cue) << " from step "
                                 << static_cast<int>(c.from);
    }
    // A merge hides the prompt, the hand and the blockers, and leaves the step as it is.
    tm()->SwitchTutorialState(S::Merge);
    // The hand has to be visible first, or the check after the merge would pass without the event
    // having hidden anything.
    ASSERT_TRUE(HandShown());
    EventManager::OnPartPlaced.Raise(true, false);
    Step();
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(saved(), S::Merge);
}
