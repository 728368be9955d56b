// The headless runner flies a prepared strong rocket onto planet 1 and the player answers the
// discovery popup by touch, the way a player's machine would run it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/SimProcess.h"
#include "tests/support/TestDir.h"

namespace fs = std::filesystem;

namespace {

size_t Find(const std::string& out, const std::string& what, size_t from = 0) {
    return out.find(what, from);
}

}  // namespace

TEST(PlanetPopupSim, LandingOnPlanetOneAndDecliningTheClaimReturnsToTheGarage) {
    const TestDir dir;
    const std::string script =
        std::string(ORBIT_SOURCE_DIR) + "/tests/app/scripts/land_and_claim.txt";
    const SimOutcome r =
        Sim("--seconds 46 --trace-events --dump-prefs --data-dir " + dir.Path().string() +
            " --pref Center=int:2 --pref BottomLeft=int:2 --pref BottomRight=int:2"
            " --pref MiddleLeft1=int:2 --pref MiddleRight1=int:2 --pref FuelTank=int:2"
            " --pref MergeLevel=int:2 --pref TutorialState=int:10 --script " +
            script);
    ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    const size_t discovered = Find(r.out, "OnNewPlanetDiscovered 1");
    ASSERT_NE(discovered, std::string::npos) << "the rocket did not land on planet 1";
    const size_t retried = Find(r.out, "OnLevelRetried", discovered);
    ASSERT_NE(retried, std::string::npos) << "the popup did not lead back to the garage";
    EXPECT_EQ(Find(r.out, "OnLevelRetried", retried + 1), std::string::npos) << "reloaded twice";
    // The reloaded level scene starts again in Ingame, now from planet 1.
    EXPECT_NE(Find(r.out, "OnGameStateChanged Ingame", retried), std::string::npos);
    EXPECT_EQ(Pref(r.out, "currentPlanet"), 1);
    EXPECT_EQ(Pref(r.out, "targetPlanet"), 2);
}
