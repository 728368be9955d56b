// A landing merges equal boosters one level up, but never past the top level: a part above it
// would load back as the top level and the player would lose half of the pair.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SimProcess.h"
#include "tests/support/TestDir.h"

namespace fs = std::filesystem;

TEST(LandingMergeSim, BoostersAtTheTopLevelStayWholeAfterALanding) {
    const TestDir dir;
    const std::string script =
        std::string(ORBIT_SOURCE_DIR) + "/tests/app/scripts/land_and_claim.txt";
    const SimOutcome r =
        Sim("--seconds 46 --trace-events --dump-prefs --data-dir " + dir.Path().string() +
            " --pref Center=int:23 --pref BottomLeft=int:23 --pref BottomRight=int:23"
            " --pref MiddleLeft1=int:23 --pref MiddleRight1=int:23 --pref FuelTank=int:2"
            " --pref MergeLevel=int:23 --pref TutorialState=int:10 --script " +
            script);
    ASSERT_EQ(r.code, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    ASSERT_NE(r.out.find("OnNewPlanetDiscovered 1"), std::string::npos)
        << "the rocket did not land on planet 1";
    for (const char* mount : {"Center", "BottomLeft", "BottomRight", "MiddleLeft1", "MiddleRight1"})
        EXPECT_EQ(Pref(r.out, mount), 23) << mount;
    EXPECT_LE(Pref(r.out, "MergeLevel"), 23);
}
