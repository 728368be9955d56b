// Blueprint upgrades: the saved record's growth, damaged records, the screen played through the
// pointer on the real level scene, and the multiplier reaching the parts of the flight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/garage/BlueprintController.h"
#include "game/garage/BlueprintEconomySO.h"
#include "game/garage/BlueprintManager.h"
#include "game/garage/BlueprintRaycaster.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/HeatShieldController.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using engine::Vec2;
using engine::Vec3;
using GameData::Scripts::Managers::SaveManager;

namespace {

// Tests the blueprint upgrades that are paid for with stars, at two levels. One fixture drives a
// single controller on a bare engine with its own economy numbers and checks the JSON record, the
// multiplier, the bar and the text after each star. The other boots the level scene over an
// in-memory store and plays the screen with fed pointer input. Saved state reaches a load through
// the store, so a test writes its keys before Load and reads them back after the taps and drags.
// The log collector here lets a test ask whether a piece of text was logged.
struct BlueprintLogLines {
    std::vector<std::string> lines;
    engine::Log::Sink previous;
    BlueprintLogLines() {
        // The new sink captures this object's address. The destructor has to put the previous sink
        // back, or later log lines would be written into a vector that is gone.
        previous = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
    }
    ~BlueprintLogLines() { engine::Log::SetSink(previous); }
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// ---- one blueprint on its own ------------------------------------------------------------------

struct Blueprint : ::testing::Test {
    platform::MemoryPrefsStore store;
    std::unique_ptr<engine::Engine> eng;
    // The controller gets a pointer to this asset and its load writes currentPowerMultiplier into
    // it, so the tests read the multiplier here and not from the controller.
    BlueprintEconomySO economy;
    BlueprintController* bp = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* stars = nullptr;

    void SetUp() override {
        SaveManager::Bind(&store);
        eng = std::make_unique<engine::Engine>();
        // The growth rounds up. Power goes 10, 15, then 22.5 to 23; the stars needed go 3, then
        // 4.2 to 5, then 7. A change to these numbers shifts the expected records in the tests
        // below.
        economy.initialPower = 10;
        economy.initialMaxStars = 3;
        economy.powerMultiplier = 1.5f;
        economy.maxStarsMultiplier = 1.4f;
    }
    void TearDown() override {
        eng.reset();
        SaveManager::Bind(nullptr);
    }
    // Builds the object and wires by hand the fields the controller works with. Load comes last
    // because it needs the economy, the type id, the bar and the text. Type id 1 is what makes the
    // record's key "BlueprintData1".
    void Create() {
        engine::GameObject* go = engine::NewObject("FuelTankBlueprint");
        bar = engine::NewObject("Fill", go->transform())->AddComponent<engine::Image>();
        stars = engine::NewObject("Stars", go->transform())->AddComponent<engine::Text>();
        bp = go->AddComponent<BlueprintController>();
        bp->economyData = &economy;
        bp->upgradeTypeId = 1;
        bp->progressImage = bar;
        bp->textStars = stars;
        // A quarter of a second is about 15 frames at 60 per second, well inside the 60 frames
        // Settle allows.
        bp->animsDuration = 0.25f;
        bp->Load();
    }
    // Runs frames until the controller is no longer busy, for one second at most, so a stuck
    // animation ends as a failed test and not as an endless loop.
    void Settle() {
        for (int i = 0; i < 60 && bp->isBusy; ++i) eng->Frame(1.f / 60);
        ASSERT_FALSE(bp->isBusy);
    }
    // Gives the stars one by one and waits out each animation, so the record is compared when the
    // controller is at rest.
    void Stars(int n) {
        for (int i = 0; i < n; ++i) {
            bp->Upgrade();
            Settle();
        }
    }
    // The default text keeps a record that was never written apart from an empty one.
    std::string Saved() const { return store.GetString("BlueprintData1", "<none>"); }
};

// Follows one blueprint from nothing to level 2 and compares the live data with the exact saved
// text, so the order of the JSON members matters too.
TEST_F(Blueprint, RecordsGrowWithEveryStarAndEveryLevel) {
    Create();
    EXPECT_FLOAT_EQ(economy.currentPowerMultiplier, 1.f);

    Stars(1);  // level 0 needs one star: level 1 with the initial power and stars
    EXPECT_EQ(bp->data, (BlueprintData{1, 10, 0, 3}));
    EXPECT_EQ(Saved(), R"({"level":1,"power":10,"stars":0,"maxStars":3})");
    // The multiplier is 1 plus a hundredth of the power: power 10 gives 1.1, and power 15 gives
    // 1.15 further down.
    EXPECT_FLOAT_EQ(economy.currentPowerMultiplier, 1.1f);

    Stars(2);
    EXPECT_EQ(bp->data, (BlueprintData{1, 10, 2, 3}));
    EXPECT_NEAR(bar->fillAmount(), 2.f / 3.f, 1e-4f);
    EXPECT_EQ(stars->text, "2/3");
    EXPECT_EQ(Saved(), R"({"level":1,"power":10,"stars":2,"maxStars":3})");

    // The third star of three completes level 1: the stars return to 0, power becomes 10 * 1.5 =
    // 15 and maxStars 3 * 1.4 = 4.2, rounded up to 5.
    Stars(1);
    EXPECT_EQ(bp->data, (BlueprintData{2, 15, 0, 5}));
    EXPECT_EQ(Saved(), R"({"level":2,"power":15,"stars":0,"maxStars":5})");
    EXPECT_FLOAT_EQ(economy.currentPowerMultiplier, 1.15f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.f);
}

TEST_F(Blueprint, SavedRecordIsReadBackWithItsMultiplier) {
    // Written before Create, which loads at once. Four stars of five make the 0.8 expected on the
    // bar, and the fifth star then completes the level.
    store.SetString("BlueprintData1", R"({"level":2,"power":15,"stars":4,"maxStars":5})");
    Create();
    EXPECT_EQ(bp->data, (BlueprintData{2, 15, 4, 5}));
    EXPECT_FLOAT_EQ(economy.currentPowerMultiplier, 1.15f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.8f);
    Stars(1);
    EXPECT_EQ(bp->data, (BlueprintData{3, 23, 0, 7}));  // ceil(22.5), ceil(7.0)
}

// Damaged records: each bad member reads as its default with a log line; the saved text stays
// as it was until a star writes a new record, and then it is kept aside.
TEST_F(Blueprint, DamagedSavedRecordUsesDefaultsAndKeepsTheText) {
    struct Case {
        const char* text;
        BlueprintData expected;
        const char* logPart;
    };
    // Text that is no JSON object gives the full default record {0, 0, 0, 1}. In the other rows
    // only the bad member falls back and its neighbours are kept: a level of -4 becomes 0 while
    // power stays 10. A fraction, a quoted number and a number too large for an int all count as
    // bad. The default of maxStars is 1, not 0, since the bar shows stars divided by it.
    const Case cases[] = {
        {"{\"level\":1,\"pow", {0, 0, 0, 1}, "not a record"},
        {"[1,10,0,3]", {0, 0, 0, 1}, "not a record"},
        {R"({"level":1,"power":10,"stars":0,"maxStars":0})", {1, 10, 0, 1}, "maxStars"},
        {R"({"level":-4,"power":10,"stars":1,"maxStars":3})", {0, 10, 1, 3}, "level"},
        {R"({"level":1,"power":"10","stars":1,"maxStars":3})", {1, 0, 1, 3}, "power"},
        {R"({"level":1,"power":10,"stars":1.5,"maxStars":3})", {1, 10, 0, 3}, "stars"},
        {R"({"level":1,"power":99999999999,"stars":0,"maxStars":3})", {1, 0, 0, 3}, "power"},
        {R"({"level":1,"power":10,"stars":0})", {1, 10, 0, 1}, "maxStars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.SetString("BlueprintData1", c.text);
        // The store is shared by all the rows, so the copy kept for the previous row has to go
        // before this row's copy is checked.
        store.DeleteKey("BlueprintData1_damaged");
        // The collector is in place before Create, because the expected lines are logged during
        // the load.
        BlueprintLogLines log;
        Create();
        EXPECT_EQ(bp->data, c.expected);
        EXPECT_TRUE(log.Has("BlueprintData1")) << "no log line";
        EXPECT_TRUE(log.Has(c.logPart));
        EXPECT_EQ(Saved(), c.text) << "the damaged text was replaced at load";
        EXPECT_TRUE(std::isfinite(bar->fillAmount()));
        EXPECT_FLOAT_EQ(economy.currentPowerMultiplier,
                        static_cast<float>(c.expected.power) / 100.f + 1.f);

        // One star forces a write. The damaged text must then be found under its own key, and the
        // new record must parse without complaint and equal the live data.
        Stars(1);
        EXPECT_EQ(store.GetString("BlueprintData1_damaged", ""), c.text);
        BlueprintData written;
        EXPECT_TRUE(BlueprintData::FromJson(Saved(), "test", written)) << Saved();
        EXPECT_EQ(written, bp->data);
        // Removes this row's controller before the next Create, since both would use the same
        // economy asset.
        engine::Destroy(bp->gameObject());
        eng->Frame(1.f / 60);
    }
}

// ---- the screen on the level scene -------------------------------------------------------

struct BlueprintScreen : ::testing::Test {
    platform::MemoryPrefsStore store;
    // Built from a reference to the store, which is why the store is declared before it.
    LevelHarness game{store};
    engine::Engine* eng = nullptr;

    void SetUp() override { store.SetInt("TutorialState", 10); }
    // Starts the level on whatever the store holds; a second call in one test plays the part of a
    // restart. Pointers into the earlier scene are stale afterwards, so eng is fetched again. The
    // fixed size and seed keep pixel positions and draws the same in each run.
    void Load() {
        game.Boot({.scene = 1, .frames = 3, .width = 540, .height = 960, .seed = 7});
        eng = &game.engine();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) eng->Frame(1.f / 60);
    }
    BlueprintManager* manager() const { return eng->FindObjectOfType<BlueprintManager>(true); }
    // Reports a missing path as a failure but still returns null. Centre uses the result at once,
    // so its path has to exist.
    engine::GameObject* Object(const std::string& path) const {
        engine::GameObject* go = eng->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    Vec2 Centre(const std::string& path) const {
        return Object(path)->GetComponent<engine::RectTransform>()->ScreenRect().center();
    }
    // Press and release each get a frame of their own; fed within one frame, the press would be
    // overwritten before the engine saw it.
    void Tap(Vec2 p) {
        eng->input.Feed(true, p);
        Step();
        eng->input.Feed(false, p);
        Step();
    }
    void Open() {
        ASSERT_TRUE(Object(kButton)->activeInHierarchy());
        Tap(Centre(kButton));
        Step(90);  // the camera move
        ASSERT_EQ(manager()->state, BlueprintManagerState::Active);
    }
    // The screen point of a rocket section through the blueprint camera.
    Vec2 Section(float height) const {
        // The point lies on the rocket's axis at a world height: 3.6 meets the fuel tank and 6.6
        // the heat shield. Call it after Open, when the main camera is the blueprint one.
        return Vec2(engine::Camera::main()->WorldToScreenPoint(Vec3(0, height, 0)));
    }
    // Presses on the star, moves to the target in ten equal parts of one frame each, and releases
    // there. It then waits up to 240 frames, or four seconds, for the manager to be active again,
    // so that the next drag can follow directly.
    void DragStarTo(Vec2 to) {
        const Vec2 from = Centre(kStar);
        eng->input.Feed(true, from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            eng->input.Feed(true, from + (to - from) * (static_cast<float>(i) / 10.f));
            Step();
        }
        eng->input.Feed(false, to);
        Step();
        // The bar's (and a level-up's) animation.
        for (int i = 0; i < 240 && manager()->state != BlueprintManagerState::Active; ++i) Step();
    }
    // A result of -1 means the count was never saved, which is not the same as a saved 0.
    int StarsSaved() const { return store.GetInt("star_collected", -1); }

    static constexpr const char* kButton =
        "UI/Screens/Ingame/BlueprintButtonHolder/BlueprintButton";
    static constexpr const char* kStar = "UI/Blueprints/BlueprintCanvas/StarPile/DraggingStar";
    static constexpr const char* kClaim = "UI/Blueprints/BlueprintCanvas/ClaimExtraStarButton";
    static constexpr const char* kReturn = "UI/Blueprints/BlueprintCanvas/ReturnButton";
};

// Follows one star through its effects: the count, the flag that a star was used, the record, the
// shared multiplier, and what the screen offers when the pile is empty.
TEST_F(BlueprintScreen, AStarDroppedOnTheFuelTankLevelsItUpAndIsSpent) {
    store.SetInt("star_collected", 1);
    Load();
    Open();
    DragStarTo(Section(3.6f));
    EXPECT_EQ(StarsSaved(), 0);
    EXPECT_EQ(store.GetInt("any_star_used", 0), 1);
    EXPECT_EQ(store.GetString("BlueprintData1", ""),
              R"({"level":1,"power":10,"stars":0,"maxStars":3})");
    // Key 0 belongs to the heat shield. It must stay unwritten, or the drop has hit the wrong
    // section.
    EXPECT_FALSE(store.HasKey("BlueprintData0"));
    EXPECT_FLOAT_EQ(BlueprintEconomySO::Shared(RocketPartType::FuelTank).currentPowerMultiplier,
                    1.1f);
    // No star left: the pile gives way to the extra-star offer.
    EXPECT_TRUE(Object(kClaim)->activeSelf());
    EXPECT_FALSE(Object("UI/Blueprints/BlueprintCanvas/StarPile/PlaceholderStar")->activeSelf());

    // Back in the garage the button stays although no star is left.
    Tap(Centre(kReturn));
    Step(90);
    EXPECT_EQ(manager()->state, BlueprintManagerState::Disabled);
    EXPECT_TRUE(Object(kButton)->activeSelf());
    EXPECT_TRUE(engine::Camera::main()->gameObject()->name() == "Main Camera");
    // A restart on the same store: the count is 0 now, but the button still shows because
    // any_star_used was saved.
    Load();
    EXPECT_TRUE(Object(kButton)->activeSelf());
}

// The drags come straight after each other, so each upgrade has to leave the screen ready for the
// next. The first star takes the tank from level 0 to 1, the second counts as one of three, and
// the third opens a different blueprint.
TEST_F(BlueprintScreen, StarsSpentOneAfterAnotherFillTheBlueprintTheyLandOn) {
    store.SetInt("star_collected", 3);
    Load();
    Open();
    DragStarTo(Section(3.6f));  // fuel tank: level 1
    DragStarTo(Section(3.6f));  // fuel tank: one star of three
    DragStarTo(Section(6.6f));  // heat shield: level 1
    EXPECT_EQ(StarsSaved(), 0);
    EXPECT_EQ(store.GetString("BlueprintData1", ""),
              R"({"level":1,"power":10,"stars":1,"maxStars":3})");
    EXPECT_EQ(store.GetString("BlueprintData0", ""),
              R"({"level":1,"power":10,"stars":0,"maxStars":3})");
    EXPECT_FALSE(store.HasKey("BlueprintData2"));
    EXPECT_EQ(manager()->state, BlueprintManagerState::Active);
    EXPECT_TRUE(manager()->returnButton->interactable());
}

// A drop that hits no section must cost nothing: the saved count, the live count and the label all
// stay at 2, and no record appears.
TEST_F(BlueprintScreen, AStarReleasedBesideTheRocketIsGivenBack) {
    store.SetInt("star_collected", 2);
    Load();
    Open();
    DragStarTo(Vec2(40, 480));  // far left of the rocket
    EXPECT_EQ(StarsSaved(), 2);
    EXPECT_EQ(manager()->_starCount, 2);
    EXPECT_EQ(Object("UI/Blueprints/BlueprintCanvas/StarPile/StarCount")
                  ->GetComponent<engine::Text>()
                  ->text,
              "x2");
    EXPECT_FALSE(store.HasKey("BlueprintData1"));
}

TEST_F(BlueprintScreen, WithoutStarsTheButtonHidesAndNoStarCanBeTaken) {
    Load();
    EXPECT_FALSE(Object(kButton)->activeSelf());

    // The button needs a star in hand or one used before. Setting the flag without any stars opens
    // the screen with an empty pile.
    store.SetInt("any_star_used", 1);
    Load();
    Open();
    EXPECT_TRUE(Object(kClaim)->activeSelf());
    manager()->OnGrabStar();  // nothing to take
    EXPECT_EQ(manager()->_starCount, 0);
    DragStarTo(Section(3.6f));
    // Still -1: neither the direct grab nor the drag wrote a count, not even a 0.
    EXPECT_EQ(StarsSaved(), -1);
    EXPECT_FALSE(store.HasKey("BlueprintData1"));
}

// The ads of the test level have nothing to show, so the tap must end in the "NotReady" trigger
// and leave the screen as usable as before.
TEST_F(BlueprintScreen, ExtraStarRefusedByTheAdsLeavesTheCountAndTheReturnButton) {
    store.SetInt("any_star_used", 1);
    Load();
    Open();
    auto* notReady = manager()->notReadyAnimator;
    ASSERT_NE(notReady, nullptr);
    Tap(Centre(kClaim));
    EXPECT_EQ(notReady->lastTrigger(), "NotReady");
    EXPECT_EQ(manager()->_starCount, 0);
    EXPECT_EQ(StarsSaved(), -1);
    EXPECT_TRUE(manager()->returnButton->interactable());
    EXPECT_TRUE(Object(kClaim)->activeSelf());
    EXPECT_EQ(manager()->state, BlueprintManagerState::Active);
}

// The saved blueprints multiply the capacities of the rocket that flies.
TEST_F(BlueprintScreen, MultiplierReachesFuelCapacityAndMaxHeatInFlight) {
    Load();
    RocketController* rocket = InstanceManager::Managers::instance->rocketManager->rocketController;
    ASSERT_NE(rocket, nullptr);
    ASSERT_NE(rocket->fuelTank, nullptr);
    ASSERT_NE(rocket->heatShield, nullptr);
    // Taken from a load with no blueprint records, so these are the plain capacities. They are
    // copied as numbers because the next Load replaces the rocket.
    const float baseFuel = rocket->fuelTank->fuelCapacity;
    const float baseHeat = rocket->heatShield->maxHeat;
    ASSERT_GT(baseFuel, 0);
    ASSERT_GT(baseHeat, 0);

    // Key 0 is the heat shield with power 15, giving 1.15; key 1 the fuel tank with 10, giving
    // 1.1; key 2 the booster with 40, giving 1.4. Three different values would reveal a mix-up
    // between the parts.
    store.SetString("BlueprintData0", R"({"level":2,"power":15,"stars":0,"maxStars":5})");
    store.SetString("BlueprintData1", R"({"level":1,"power":10,"stars":0,"maxStars":3})");
    store.SetString("BlueprintData2", R"({"level":3,"power":40,"stars":0,"maxStars":7})");
    Load();
    rocket = InstanceManager::Managers::instance->rocketManager->rocketController;
    ASSERT_NE(rocket, nullptr);
    EXPECT_FLOAT_EQ(rocket->fuelTank->fuelCapacity, baseFuel * 1.1f);
    EXPECT_FLOAT_EQ(rocket->heatShield->maxHeat, baseHeat * 1.15f);
    // The engine blueprint's value stays on its asset: no flight code reads it.
    EXPECT_FLOAT_EQ(GarageLinks::PowerMultiplier(RocketPartType::Booster), 1.f);
    EXPECT_FLOAT_EQ(BlueprintEconomySO::Shared(RocketPartType::Booster).currentPowerMultiplier,
                    1.4f);

    // Lift-off hides the garage button (its holder shrinks to nothing).
    Orrinth::Manager::EventManager::OnLiftOff.Raise();
    EXPECT_EQ(Object(kButton)->transform()->parent()->localScale(), Vec3(0));
}

}  // namespace
