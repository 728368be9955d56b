// The headless runner as a player's machine runs it: fresh and reused data directories, a
// damaged save file, scripts and bad input.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/SimProcess.h"
#include "tests/support/TestDir.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so `dir` belongs to one test body. Runs
// within a test are separate processes and share state only through the data directory they are
// given: the same path continues a save, a fresh one starts a new game.
struct SimRun : ::testing::Test {
    const TestDir dir;
    // Parent folders are created first, so a file such as data/prefs.db can be planted before the
    // game has ever made its data directory. The full path is returned, ready to go on a command
    // line.
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a child process opens it.
        std::ofstream(p) << text;
        return p.string();
    }
};

}  // namespace

TEST_F(SimRun, BootsIntoIngameAndKeepsProgressAcrossRuns) {
    auto first = Sim("--frames 120 --trace-events --data-dir " + (dir / "data").string());
    ASSERT_EQ(first.code, 0) << first.out;
    auto loaded = first.out.find("OnGameLoaded");
    auto started = first.out.find("OnGameStarted");
    auto ingame = first.out.find("OnGameStateChanged Ingame");
    ASSERT_NE(loaded, std::string::npos) << first.out;
    EXPECT_LT(loaded, started);
    EXPECT_LT(started, ingame);

    // Both events fall inside the two seconds the next run lasts; a later time here would need a
    // longer --seconds.
    auto script = Write(
        "flight.txt",
        "# a flight ends, the player claims\n1 raise OnGameSucceeded\n1.5 raise OnLevelRetried\n");
    auto second = Sim("--seconds 2 --dump-prefs --data-dir " + (dir / "data").string() +
                      " --script " + script);
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_NE(second.out.find("\"LevelIndex\": 1"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("\"lift_off_success\": 2"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("state Ingame"), std::string::npos) << second.out;

    // No script this time, so nothing raises a success: the 2 has to come from what the second run
    // saved.
    auto third = Sim("--frames 5 --dump-prefs --data-dir " + (dir / "data").string());
    EXPECT_NE(third.out.find("\"lift_off_success\": 2"), std::string::npos) << third.out;
}

TEST_F(SimRun, DamagedSaveFileIsMovedAsideAndTheGameBoots) {
    Write("data/prefs.db", "this is not a database, it is a shopping list");
    auto r = Sim("--frames 30 --dump-prefs --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("prefs.db.damaged-"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("state Ingame"), std::string::npos) << r.out;
    // Counts the copies as well as finding one, so the damaged file must be kept exactly once and
    // with its bytes unchanged.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) {
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "this is not a database, it is a shopping list");
            ++kept;
        }
    EXPECT_EQ(kept, 1);
}

TEST_F(SimRun, BadInputExitsTwoAndWritesNothing) {
    struct Case {
        std::string args, mention;
    } cases[] = {
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--seed -3", "--seed"},
        {"--pref LiftOff=int:lots", "not a int"},
        {"--script " + Write("bad1.txt", "0 raise OnScoreChanged 1\n2 raise OnNoSuchEvent\n"),
         "bad1.txt:2"},
        {"--script " + Write("bad2.txt", "1 tap 0.5\n"), "bad2.txt:1"},
        {"--script " + Write("bad3.txt", "soon raise OnLiftOff\n"), "bad3.txt:1"},
        {"--script " + Write("bad4.txt", "1 raise OnBoost maybe\n"), "bad4.txt:1"},
    };
    for (const auto& c : cases) {
        auto r = Sim(c.args + " --data-dir " + (dir / "never").string());
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mention), std::string::npos) << c.args << "\n" << r.out;
        // The bad scripts are written beside this directory, not in it, so it can exist only if
        // the run itself created it.
        EXPECT_FALSE(fs::exists(dir / "never")) << c.args;
    }
}

namespace {
// Scripts are found from the source tree, so the test does not depend on the working directory.
std::string Script(const char* name) {
    return std::string(ORBIT_SOURCE_DIR) + "/tests/app/scripts/" + name;
}
}  // namespace

TEST_F(SimRun, ScriptedTouchesBuyMountLaunchAndEarn) {
    const std::string data = (dir / "data").string();
    // A player past the tutorial (the tutorial's own path is tested with the garage).
    auto first =
        Sim("--seconds 30 --dump-prefs --pref TutorialState=int:10 --pref totalCurrency=string:0 "
            "--data-dir " +
            data + " --script " + Script("first_flight.txt"));
    ASSERT_EQ(first.code, 0) << first.out;
    const long long afterFirst = Pref(first.out, "totalCurrency");
    // 60 is the price of the two parts the next run buys: 18 for the first, then 2 x 2 x 13 - 10 =
    // 42. A missing key reads as -1 from Pref and fails here too.
    EXPECT_GT(afterFirst, 60) << "the first flight pays at least its minimum\n" << first.out;

    // No --pref here: the coins and the tutorial state come from the first run's save.
    auto second = Sim("--seconds 35 --trace-events --dump-prefs --data-dir " + data + " --script " +
                      Script("garage_then_flight.txt"));
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_EQ(Pref(second.out, "MiddleLeft1"), 1) << second.out;
    EXPECT_EQ(Pref(second.out, "MiddleRight1"), 1);
    EXPECT_NE(second.out.find("OnGameSucceeded"), std::string::npos);
    // Two parts bought (18 + 42), then the flight's earnings on top.
    EXPECT_GT(Pref(second.out, "totalCurrency"), afterFirst - 60);
}

TEST_F(SimRun, StrongRocketLandsOnTheFirstPlanet) {
    auto r = Sim("--seconds 45 --trace-events --dump-prefs --data-dir " + (dir / "data").string() +
                 " --pref Center=int:2 --pref BottomLeft=int:2 --pref BottomRight=int:2 --pref "
                 "MiddleLeft1=int:2"
                 " --pref MiddleRight1=int:2 --pref FuelTank=int:2 --pref MergeLevel=int:2"
                 " --pref TutorialState=int:10 --script " +
                 Script("launch.txt"));
    ASSERT_EQ(r.code, 0) << r.out;
    auto start = r.out.find("OnRocketStartLanding");
    auto landed = r.out.find("OnRocketLandedPlanet");
    auto discovered = r.out.find("OnNewPlanetDiscovered");
    // On failure only the last 3000 characters are printed; the size test keeps the unsigned
    // subtraction from wrapping on shorter output.
    ASSERT_NE(start, std::string::npos)
        << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    EXPECT_LT(start, landed);
    EXPECT_LT(landed, discovered);
    EXPECT_EQ(Pref(r.out, "currentPlanet"), 1);
    EXPECT_EQ(Pref(r.out, "targetPlanet"), 2);
    EXPECT_EQ(Pref(r.out, "MergeLevel"), 3);
}

TEST_F(SimRun, ScriptedTouchesWalkTheWholeTutorial) {
    auto r =
        Sim("--seconds 84 --trace-events --dump-prefs --pref totalDiamond=string:1000 --data-dir " +
            (dir / "data").string() + " --script " + Script("tutorial.txt"));
    ASSERT_EQ(r.code, 0) << r.out;
    // Every lesson in its order, each reached by the touches alone.
    size_t at = 0;
    for (const char* step : {"DragDrop", "Go", "HoldForSpeed", "Release", "CollectableClick",
                             "Merge", "Go", "Swerve", "IncomeUpgrade", "Finished"}) {
        // Each search starts at the previous match, which enforces the order. "Go" is listed
        // twice, and the second one is sought only from "Merge" onwards, so the first cannot count
        // for both.
        at = r.out.find(std::string("OnTutorialStateChanged ") + step, at);
        ASSERT_NE(at, std::string::npos) << "no step " << step << " in order\n"
                                         << r.out.substr(0, 4000);
    }
    EXPECT_NE(r.out.find("OnTutorialFinished", at), std::string::npos);
    // The same value other tests preset to start past the tutorial; here the touches have to reach
    // it.
    EXPECT_EQ(Pref(r.out, "TutorialState"), 10);
    EXPECT_EQ(Pref(r.out, "isMergeFinished"), 1);
    EXPECT_EQ(Pref(r.out, "MiddleLeft1"), 2) << "the box's booster merged into the mounted one";
}
