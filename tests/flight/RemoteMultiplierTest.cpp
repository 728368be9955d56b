// Remote score and income multipliers far outside any sane tuning are clamped (with a log line)
// and the score never wraps: a flight under a huge multiplier scores high, never -2^31.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/content/GameAssets.h"
#include "game/flight/ScoreManager.h"
#include "platform/RemoteConfig.h"
#include "tests/app/SimProcess.h"
#include "tests/platform/TempDir.h"

TEST(RemoteMultiplier, ValuesOutsideTheRangeAreClampedOnceLogged) {
    GameAssets::Instance().Reset();
    GameAssets::Instance().Load(ORBIT_CONTENT_DIR);
    auto& remote = platform::RemoteConfig::Instance();
    struct Case {
        const char* name;
        const char* key;
        float configured, read;
    } cases[] = {{"remoteScoreMultiplier", "score_multiplier", 1e30f, 100.f},
                 {"remoteScoreMultiplier", "score_multiplier", -5.f, 0.f},
                 {"remoteScoreMultiplier", "score_multiplier", 2.5f, 2.5f},
                 {"remotePlanetIncomeMultiplier", "planet_income_multiplier", 3e38f, 100.f},
                 {"remoteDiamondMultiplier", "diamond_multiplier", -1e9f, 0.f},
                 {"rocketsCostMultiplier", "rockets_cost_multiplier", 0.f, 0.01f}};
    // The cases cover both ends of the range: 1e30 reads as 100, -5 as 0, and a cost multiplier of
    // 0 is raised to 0.01. The 2.5 case must pass through unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        remote.Clear();
        remote.Set(c.key, c.configured);
        // The capture starts before the value is looked up, so a warning from either the lookup or
        // a read is counted.
        platform::test::LogCapture log;
        RemoteFloatSO& v = GameAssets::Instance().RemoteFloat(c.name);
        EXPECT_FLOAT_EQ(v.value(), c.read);
        // The second read gives the warning a chance to repeat; the count of 1 below then shows
        // that it is logged once per configured value, not once per read.
        EXPECT_FLOAT_EQ(v.value(), c.read);
        EXPECT_EQ(log.Count(engine::LogLevel::Warn, c.key), c.read == c.configured ? 0 : 1);
    }
    // The configuration is a process-wide singleton, so the last case's value would otherwise leak
    // into later tests.
    remote.Clear();
}

TEST(RemoteMultiplier, ScoreSaturatesInsteadOfWrapping) {
    EXPECT_EQ(ScoreManager::ScoreOf(12.9), 12);
    EXPECT_EQ(ScoreManager::ScoreOf(1e30), INT_MAX);
    EXPECT_EQ(ScoreManager::ScoreOf(INFINITY), INT_MAX);
    EXPECT_EQ(ScoreManager::ScoreOf(-1e30), INT_MIN);
    EXPECT_EQ(ScoreManager::ScoreOf(NAN), 0);
}

TEST(RemoteMultiplier, AFlightUnderAHugeRemoteMultiplierScoresHighNotNegative) {
    const platform::test::TempDir dir;
    const auto file = dir / "remote.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the simulator opens the file.
    std::ofstream(file) << R"({"score_multiplier": 1e30, "planet_income_multiplier": 1e30})";
    const SimOutcome r = Sim("--autoplay --flights 2 --dt 0.05 --remote-config " + file.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // "flight    1  planet  0  score   16600  money ..."
    const size_t line = r.out.find("flight    1 ");
    ASSERT_NE(line, std::string::npos) << r.out;
    const size_t at = r.out.find("score", line);
    ASSERT_NE(at, std::string::npos) << r.out;
    // The offset 5 skips the word "score", and atoll skips the padding after it: "score   16600"
    // gives 16600. A wrapped score would read as a negative number and fail.
    EXPECT_GT(std::atoll(r.out.c_str() + at + 5), 0) << r.out;
    EXPECT_NE(r.out.find("remote config: \"score_multiplier\""), std::string::npos) << r.out;
}
