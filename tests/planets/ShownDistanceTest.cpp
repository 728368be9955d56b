// One distance language on a real flight: the planet pointer's metres and the altitude's metres
// are the same unit, so while the rocket climbs toward the target their sum stays put (within
// the pointer's 5 m steps and the few metres the target's side offset adds); and the pad's
// reading, the range, the best flight and the result all read in it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/DistanceManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/rocket/FuelTankController.h"
#include "game/rules/ShownDistance.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using Orrinth::Manager::EventManager;

namespace {

constexpr float kDt = 1.f / 60;
const std::string kPointer = "UI/Screens/Ingame/Indicators/PlanetArrow/PlanetIndicator/Distance";
const std::string kAltitude = "UI/Screens/Ingame/FlightOverlay/Altitude/Panel/";

struct ShownDistance : ::testing::TestWithParam<int> {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;

    // The metres a label reads ("1300m" -> 1300); -1 when it shows none.
    int Metres(const std::string& path) const {
        engine::GameObject* go = eng->Find(path);
        if (!go) return -1;
        const std::string& t = go->GetComponent<engine::Text>()->text;
        const size_t digits = t.find_first_of("0123456789");
        if (digits == std::string::npos || t.back() != 'm') return -1;
        return std::stoi(t.substr(digits));
    }
};

}  // namespace

TEST(ShownDistanceRule, FiveMetresToAUnitRoundedDownAndNeverBelowTheGround) {
    const struct {
        double units;
        int metres;
    } cases[] = {{0, 0}, {1, 5}, {0.19, 0}, {0.2, 1}, {260, 1300}, {-3, 0}, {1e12, INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(rules::MetresFor(c.units), c.metres) << c.units;
    EXPECT_DOUBLE_EQ(rules::HeightOfScore(1000, 0.75), 1000 / 0.75);
    EXPECT_DOUBLE_EQ(rules::HeightOfScore(1000, 0), 0);
}

// From the home planet and from a farther one (whose score runs faster than its height), the
// pointer's distance falls by the metres the altitude gains.
TEST_P(ShownDistance, PointerAndAltitudeAddUpToTheSameMetresWhileTheRocketClimbs) {
    store.SetInt("TutorialState", 10);
    store.SetInt("currentPlanet", GetParam());
    store.SetInt("targetPlanet", GetParam() + 1);
    game.Boot({.scene = 1, .frames = 30, .dt = kDt});
    eng = &game.engine();
    auto* m = InstanceManager::Managers::instance;
    ASSERT_TRUE(m && m->rocketManager && m->rocketManager->rocketController && m->scoreManager);
    RocketController* rc = m->rocketManager->rocketController;

    // On the pad the pointer reads the target's distance in metres.
    const int onPad = Metres(kPointer);
    ASSERT_GT(onPad, 0);
    EventManager::OnLiftOff.Raise();
    game.Step();
    // The range beside the altitude is the fuel's reach in the same metres.
    EXPECT_EQ(Metres(kAltitude + "Target/Value"),
              rules::MetresFor(m->distanceManager->TargetDistance()));

    int samples = 0, lowest = INT_MAX, highest = INT_MIN, climbed = 0;
    for (int i = 0; i < 60 * 40 && rc->fuelTank && rc->fuelTank->CurrentFuel() > 0; ++i) {
        game.Step();
        const int pointer = Metres(kPointer), altitude = Metres(kAltitude + "Score");
        if (pointer < 0 || altitude < 0 || pointer < 200) continue;  // the landing's last metres
        lowest = std::min(lowest, pointer + altitude);
        highest = std::max(highest, pointer + altitude);
        climbed = altitude;
        ++samples;
    }
    ASSERT_GT(samples, 100);
    EXPECT_GT(climbed, 300) << "the rocket climbed";
    EXPECT_LE(highest - lowest, 15)
        << "pointer + altitude ran from " << lowest << " to " << highest;
    EXPECT_NEAR(highest, onPad, 15) << "the sum is the pad's reading";
    // The altitude is the rocket's height in those metres, whatever the planet's score rate.
    EXPECT_EQ(m->scoreManager->Metres(), rules::MetresFor(rc->previousHeight));
}

INSTANTIATE_TEST_SUITE_P(Planets, ShownDistance, ::testing::Values(0, 3));
