// The rocket's flight on the real level scene: lift-off to the fuel-empty end, boost and
// overheat, the crash below the ground, the merge after a landing, the tilt from the boosters
// and the low-fuel pulse. Frames are stepped at 60 per second with the in-memory store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/RocketTemplate.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/HeatShieldController.h"
#include "game/rocket/RocketSlot.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/flight/FlightSceneFixture.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

// Adds two readers to the scene fixture. Most tests here save part levels first where they need
// them, load the level, clear the recorded raises, raise one event to start the action, and then
// judge it by the order, times and arguments of what was recorded.
struct Flight : FlightScene {
    // Reads the level from the part that sits in the slot on the live rocket, not from the save,
    // so a merge has to reach the rocket itself to pass. The level must be loaded and the mount
    // must exist, because nothing here checks for null.
    int MountLevel(const std::string& mount) const {
        auto* slot = Rocket()->gameObject()->Find(mount)->GetComponent<RocketSlot>();
        return slot->slotPart->Level();
    }
    // The pointers lead into the raised vector, so use them before stepping on or clearing it:
    // another raise may move the elements.
    std::vector<const Raised*> All(const std::string& name) const {
        std::vector<const Raised*> out;
        for (const auto& r : raised)
            if (r.name == name) out.push_back(&r);
        return out;
    }
};

}  // namespace

TEST_F(Flight, FirstFlightClimbsScoresAndEndsInSuccessAfterTheFuel) {
    LoadLevel();
    // Drops what was raised while the scene loaded, so First and Count see this flight alone.
    raised.clear();
    EventManager::OnLiftOff.Raise();
    ASSERT_TRUE(StepUntil("OnGameSucceeded", 30));

    const Raised* liftOff = First("OnLiftOff");
    const Raised* engineOn = First("OnEngine", "true");
    const Raised* maxSpeed = First("OnRocketReachedMaxSpeed");
    const Raised* empty = First("OnFuelEmpty");
    const Raised* success = First("OnGameSucceeded");
    ASSERT_TRUE(liftOff && engineOn && maxSpeed && empty && success);
    // Lift-off and engine start may share a frame, hence the looser check; the later stages must
    // each come in a later frame.
    EXPECT_LE(liftOff->time, engineOn->time);
    EXPECT_LT(engineOn->time, maxSpeed->time);
    EXPECT_LT(maxSpeed->time, empty->time);
    EXPECT_LT(empty->time, success->time);
    // A new rocket's first flight lasts 10-20 s of game time.
    EXPECT_GE(success->time - liftOff->time, 10.0);
    EXPECT_LE(success->time - liftOff->time, 20.0);
    EXPECT_EQ(Count("OnGameSucceeded"), 1);

    // The score grows while the rocket climbs, and the earnings follow it.
    int previous = 0, last = 0;
    for (const Raised* r : All("OnScoreChanged")) {
        // Raises with the same time as the empty tank still count. The value left in last is the
        // one the earnings and the high score are checked against below.
        if (r->time > empty->time) break;
        last = std::stoi(r->args);
        EXPECT_GE(last, previous);
        previous = last;
    }
    EXPECT_GT(last, 50);
    // The earnings are 0.8 per point, rounded up: a score of 101 gives 80.8 and pays 81.
    EXPECT_EQ(GameAssets::Instance().Int("currencyLevel").Value(),
              static_cast<int>(std::ceil(0.8 * last)));
    EXPECT_EQ(SaveManager::GetInt(SaveManager::LiftOff, 0), 1);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::HighScore, 0), last);
}

TEST_F(Flight, HigherPartLevelsFlyHigher) {
    // Runs one whole flight and returns its last score. The levels are saved before LoadLevel so
    // that the rocket is built with them; both runs share one store, and the second overwrites the
    // same keys.
    auto flightScore = [this](int level) {
        for (const char* key : {"Center", "BottomLeft", "BottomRight", "FuelTank"})
            SaveManager::SetInt(SaveKey(key), level);
        // The target planet far out of reach, so both flights end when their fuel does.
        SaveManager::SetInt(SaveManager::targetPlanet, 11);
        LoadLevel();
        raised.clear();
        EventManager::OnLiftOff.Raise();
        // This has to be an EXPECT, since an ASSERT returns without a value and does not compile
        // in a lambda that returns int. After a miss the run still goes on to read the score and
        // close the game.
        EXPECT_TRUE(StepUntil("OnFuelEmpty", 60)) << "level " << level;
        const auto scores = All("OnScoreChanged");
        const int s = scores.empty() ? 0 : std::stoi(scores.back()->args);
        // The first game is closed and the engine pointer dropped before the next call boots
        // another level.
        game.Close();
        eng = nullptr;
        return s;
    };
    const int one = flightScore(1);
    const int five = flightScore(5);
    // Integer arithmetic: a score of 101 at level one gives a bound of 151, so level five needs at
    // least 152.
    EXPECT_GT(five, one * 3 / 2);
}

TEST_F(Flight, BoostHeldPastTheGraceOverheatsAndReleasingRepairs) {
    LoadLevel();
    RocketController* rc = Rocket();
    EventManager::OnLiftOff.Raise();
    Step(60 * 3 + 30);  // both speed phases are over
    EventManager::OnBoost.Raise(true);
    Step(2);
    EXPECT_NEAR(rc->currentSpeed, rc->_baseSpeed * 1.2f, 1e-3);

    raised.clear();
    ASSERT_TRUE(StepUntil("OnHeatMax", 8));
    // The alerts count the grace down from just under 1 to about 0 before the overheat.
    const auto alerts = All("OnHeatAlert");
    std::vector<float> shown;
    // The arguments are one text, such as "true 0.98": only those that begin with "true" are
    // taken, and skipping five characters leaves the number.
    for (const Raised* a : alerts)
        if (a->args.rfind("true", 0) == 0) shown.push_back(std::stof(a->args.substr(5)));
    // Stops the test on a short list, so front and back below never read an empty vector.
    ASSERT_GT(shown.size(), 100u);
    EXPECT_LT(shown.front(), 1.f);
    EXPECT_GT(shown.front(), 0.95f);
    EXPECT_LT(shown.back(), 0.02f);
    // Sorted when read from the back means that the countdown never rises; equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    // Boost is still held for this half second, which shows that staying overheated does not raise
    // OnHeatMax again.
    Step(30);
    EXPECT_EQ(Count("OnHeatMax"), 1);
    EXPECT_TRUE(rc->isEngineOverHeat);
    // Overheat wins over boost: 0.8, not 0.96.
    EXPECT_NEAR(rc->currentSpeed, rc->_baseSpeed * 0.8f, 1e-3);

    raised.clear();
    EventManager::OnBoost.Raise(false);
    ASSERT_TRUE(StepUntil("OnEngineRepaired", 2));
    const Raised* alertOff = First("OnHeatAlert", "false 0");
    const Raised* repaired = First("OnEngineRepaired");
    ASSERT_TRUE(alertOff);
    EXPECT_NEAR(repaired->time - alertOff->time, 0.5, 2 * kDt);
    EXPECT_FALSE(rc->isEngineOverHeat);
    Step(2);
    EXPECT_NEAR(rc->currentSpeed, rc->_baseSpeed, 1e-3);
}

TEST_F(Flight, BelowTheGroundEndsInSuccessAfterFourTenthsOfRealTime) {
    LoadLevel();
    EventManager::OnLiftOff.Raise();
    Step(30);
    raised.clear();
    Rocket()->transform()->SetPosition(engine::Vec3(0, -1, 0));
    Step();
    ASSERT_EQ(Count("OnHitGround"), 1);
    const double hit = First("OnHitGround")->time;
    // The delay ignores the game's time scale.
    engine::Time::SetTimeScale(0);
    double realAtHit = eng->time.unscaledTime;
    for (int i = 0; i < 60 && Count("OnGameSucceeded") == 0; ++i) Step();
    // Restored before the ASSERT below, because a failing ASSERT leaves the test at once and would
    // skip this line.
    engine::Time::SetTimeScale(1);
    ASSERT_EQ(Count("OnGameSucceeded"), 1);
    EXPECT_NEAR(eng->time.unscaledTime - realAtHit, 0.4, 2 * kDt);
    EXPECT_EQ(First("OnGameSucceeded")->time, hit);  // no game time passed
    EXPECT_EQ(Count("OnHitGround"), 1);
}

struct LandingCase {
    const char* name;
    // The levels saved before the landing, for Center, BottomLeft, BottomRight and MiddleLeft1 in
    // that order; the next line holds the levels expected afterwards, with 0 for a mount that was
    // emptied.
    int center, left, right, ten;
    int expectCenter, expectLeft, expectRight, expectTen;
    int merges;
};

class Landing : public Flight, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, EqualBoostersAtTheMergeLevelMergeOnePairEach) {
    const LandingCase& c = GetParam();
    SaveManager::SetInt(SaveKey("Center"), c.center);
    SaveManager::SetInt(SaveKey("BottomLeft"), c.left);
    SaveManager::SetInt(SaveKey("BottomRight"), c.right);
    SaveManager::SetInt(SaveKey("MiddleLeft1"), c.ten);
    // Only parts of this level pair up. The level rises to 3 after the landing even in the case
    // where nothing merges.
    SaveManager::SetInt(SaveManager::MergeLevel, 2);
    LoadLevel();
    Rocket()->mergePace = 1;  // the plain rule's timings (the game's look runs them briskly)
    raised.clear();
    // Raises the landing directly instead of flying there. The index 1 must come back as the
    // argument of OnNewPlanetDiscovered.
    EventManager::OnRocketLandedPlanet.Raise(Rocket(), 1);
    ASSERT_TRUE(StepUntil("OnNewPlanetDiscovered", 6));

    EXPECT_EQ(First("OnNewPlanetDiscovered")->args, "1");
    EXPECT_EQ(SaveManager::GetInt(SaveManager::MergeLevel, 0), 3);
    EXPECT_EQ(MountLevel("Center"), c.expectCenter);
    EXPECT_EQ(MountLevel("BottomLeft"), c.expectLeft);
    EXPECT_EQ(MountLevel("BottomRight"), c.expectRight);
    EXPECT_EQ(MountLevel("MiddleLeft1"), c.expectTen);
    const auto messages = All("OnMessageSent");
    ASSERT_EQ(static_cast<int>(messages.size()), c.merges);
    if (c.merges == 0) {
        // The front is the first raise after the clear, so equal times mean the planet is
        // announced in the landing's own frame when there is nothing to merge.
        EXPECT_EQ(First("OnNewPlanetDiscovered")->time, raised.front().time);
    } else {
        EXPECT_NE(messages[0]->args.find("新合并级别 \n 2 到  3"), std::string::npos);
        // The merge lands 0.95 s after the landing; the planet is announced 2.4 s after it.
        const Raised* merge = First("OnRocketModuleChanged");
        ASSERT_TRUE(merge);
        EXPECT_NEAR(First("OnNewPlanetDiscovered")->time - merge->time, 2.4, 2 * kDt);
        // The merged levels are saved under the mounts' names.
        EXPECT_EQ(SaveManager::GetInt(SaveKey("Center"), -1), c.expectCenter);
        EXPECT_EQ(SaveManager::GetInt(SaveKey("BottomRight"), -1), c.expectRight);
    }
}

// In the first row Center becomes 3 while MiddleLeft1 is already 3, yet those two stay apart: one
// landing merges only parts of the level it started with.
INSTANTIATE_TEST_SUITE_P(Flight, Landing,
                         ::testing::Values(
                             // Slots run middle, left, right per index: Center, BottomLeft,
                             // BottomRight, MiddleLeft1 (MiddleRight1 stays empty). The last
                             // level-2 part (BottomRight) merges into the first (Center).
                             LandingCase{"ThreeTwosAndAThree", 2, 2, 2, 3, 3, 2, 0, 3, 1},
                             LandingCase{"NoPair", 1, 2, 3, 4, 1, 2, 3, 4, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// In the rows below the angle is twice the left sum minus the right sum: 4 and 2 give 4, 0 and 5
// give -10.
struct TiltCase {
    std::vector<int> left, right;
    int leftSum, rightSum, angle;
};

TEST_F(Flight, TiltFollowsTheBoosterImbalance) {
    const std::vector<TiltCase> cases = {
        {{3, 1}, {2}, 4, 2, 4},
        {{1}, {1}, 1, 1, 0},
        {{}, {5}, 0, 5, -10},
        {{2, 0}, {}, 2, 0, 4},  // an empty mount counts as level 0
    };
    for (const TiltCase& c : cases) {
        auto bare = std::make_unique<engine::Engine>();
        eng = bare.get();
        RocketLayout layout = FlightContent::BuiltInLayout();
        // Only the tank and the shield start out active; the boosters are switched on case by
        // case, so no other mount adds to the sums.
        for (auto& m : layout.mounts) {
            m.active = m.side == "tank" || m.side == "shield";
            m.level = m.active ? 1 : 0;
        }
        // Returns a reference into layout, as the explicit return type demands; with a copy,
        // setting active would never reach the layout that Build reads.
        auto mountFor = [&layout](const char* name) -> RocketMount& {
            for (auto& m : layout.mounts)
                if (m.slot == name) return m;
            throw std::runtime_error(name);
        };
        const char* lefts[] = {"BottomLeft", "MiddleLeft1"};
        const char* rights[] = {"BottomRight", "MiddleRight1"};
        // A case may list at most two levels a side, one for each name above. The level goes
        // through the save, while the layout's own level stays 0.
        for (size_t i = 0; i < c.left.size(); ++i) {
            mountFor(lefts[i]).active = true;
            SaveManager::SetInt(SaveKey(lefts[i]), c.left[i]);
        }
        for (size_t i = 0; i < c.right.size(); ++i) {
            mountFor(rights[i]).active = true;
            SaveManager::SetInt(SaveKey(rights[i]), c.right[i]);
        }
        std::vector<std::string> angles;
        // Set before the rocket is built, so an angle raised during the build is caught too.
        Orrinth::Core::SetRaiseObserver([&angles](std::string_view n, const std::string& a) {
            if (n == "OnRocketAngleChanged") angles.push_back(a);
        });
        eng->BeginBuild();
        engine::GameObject* root = RocketTemplate::Build(layout, 2, nullptr);
        eng->EndBuild();
        Step(2);
        const std::string expected = std::to_string(c.leftSum) + " " + std::to_string(c.rightSum) +
                                     " " + std::to_string(c.angle);
        // One raise in all, from the build through two frames; a repeated one fails here.
        ASSERT_EQ(angles.size(), 1u) << expected;
        EXPECT_EQ(angles[0], expected);

        // Lift-off leans the rocket to the angle over one second.
        auto* rc = root->GetComponent<RocketController>();
        EventManager::OnLiftOff.Raise();
        // 70 frames are about 1.17 s, just past the one-second lean.
        Step(70);
        EXPECT_TRUE(rc->isReadyToSwerve);
        // The difference is signed, so a lean to the other side that reads as 350 degrees compares
        // as -10.
        EXPECT_NEAR(engine::DeltaAngle(0, root->transform()->localEulerAngles().z),
                    static_cast<float>(c.angle), 0.3f)
            << expected;
        // The observer holds a reference to this round's angles, so it is removed before they go
        // out of scope.
        Orrinth::Core::SetRaiseObserver({});
        bare.reset();
        eng = nullptr;
        // Empties the store, so the levels saved for one case do not carry over into the next.
        store = platform::MemoryPrefsStore();
    }
}

TEST_F(Flight, LowFuelPulsesBelowAFifthAndEveryEmptyWriteEndsTheFuel) {
    LoadLevel();
    FuelTankController* tank = Rocket()->fuelTank;
    const float cap = tank->fuelCapacity;
    ASSERT_GT(cap, 0);
    // Exactly a fifth does not pulse yet; the fuel has to fall below it.
    tank->SetCurrentFuel(cap * 0.2f);
    EXPECT_FALSE(tank->isLowFuelAnimationPlaying);
    tank->SetCurrentFuel(cap * 0.19f);
    EXPECT_TRUE(tank->isLowFuelAnimationPlaying);
    // Keeps the running tween's handle, to tell a pulse that goes on from one started anew, and
    // later to see that the refill ended this very tween.
    const engine::TweenHandle first = tank->fuelTankYoyo;
    tank->SetCurrentFuel(cap * 0.1f);
    EXPECT_EQ(tank->fuelTankYoyo, first);  // not restarted
    Step(20);
    tank->SetCurrentFuel(cap * 0.5f);  // the extra-fuel reward refills it
    EXPECT_FALSE(tank->isLowFuelAnimationPlaying);
    EXPECT_FALSE(first->IsActive());

    raised.clear();
    // The event is not held back after the first time: 0 and -1 each raise it, so a listener can
    // hear it more than once in a flight.
    tank->SetCurrentFuel(0);
    tank->SetCurrentFuel(-1);
    EXPECT_EQ(Count("OnFuelEmpty"), 2);
}
