// Headless runs write the analytics file: level reports with the level number, the attribution
// token at level 10, the lift-off milestone and a rewarded advertisement step by step, each as
// one JSON line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct AnalyticsRun : ::testing::Test {
    const TestDir dir;

    // Runs the sim on a fresh data directory; returns its exit code and output.
    int Sim(const std::string& name, const std::string& args, std::string& out) {
        std::string cmd = std::string(ORBIT_SIM_BINARY) + " --data-dir " + (dir / name).string() +
                          " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Every line of the run's analytics file, each checked to be a JSON object.
    std::vector<json> Lines(const std::string& name) {
        std::ifstream in(dir / name / "analytics.jsonl");
        std::vector<json> out;
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (!j.is_discarded()) out.push_back(j);
        }
        return out;
    }
    // "client/event" with the level or token of the level and attribution reports.
    static std::vector<std::string> Summary(const std::vector<json>& lines) {
        std::vector<std::string> out;
        for (const auto& j : lines) {
            // Advertisement lines depend on the ad settings; these runs check the level reports.
            if (j.value("client", "") == "analytics_events") continue;
            std::string s = j.value("client", "") + "/" + j.value("event", "");
            const json& p = j["params"];
            if (p.contains("level")) s += ":" + p["level"].dump();
            if (p.contains("token")) s += ":" + p["token"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }
    std::string Script(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p.string();
    }
};

}  // namespace

TEST_F(AnalyticsRun, LevelTenStartsWithItsAttributionToken) {
    // The reports' level number is the stored lift_off_success; the level index only picks the
    // scene, so a level index of 10 still reports level 1.
    std::string out;
    ASSERT_EQ(Sim("index", "--frames 20 --pref TutorialState=int:10 --pref LevelIndex=int:10", out),
              0)
        << out;
    EXPECT_EQ(Summary(Lines("index")), (std::vector<std::string>{"game_analytics/level_start:1"}))
        << out;

    out.clear();
    const std::string script = Script("0.5 raise OnGameSucceeded\n1 raise OnLevelRetried\n");
    ASSERT_EQ(
        Sim("ten",
            "--seconds 1.5 --pref TutorialState=int:10 --pref lift_off_success=int:10 --script " +
                script,
            out),
        0)
        << out;
    EXPECT_EQ(Summary(Lines("ten")),
              (std::vector<std::string>{
                  "game_analytics/level_start:10", "attribution/track_event:qa7mwd",
                  "game_analytics/level_complete:10", "game_analytics/level_start:11"}))
        << out;
}

TEST_F(AnalyticsRun, FifthLiftOffSuccessLogsTheMilestone) {
    std::string out;
    const std::string script = Script("0.5 raise OnGameSucceeded\n");
    ASSERT_EQ(
        Sim("five",
            "--seconds 1 --pref TutorialState=int:10 --pref LiftOff=int:5 --script " + script, out),
        0)
        << out;
    int milestones = 0;
    for (const auto& j : Lines("five"))
        milestones += j.value("client", "") == "analytics_events" &&
                      j.value("event", "") == "levelcompleted5";
    EXPECT_EQ(milestones, 1) << out;
    EXPECT_EQ(out.find("Could not resolve"), std::string::npos) << out;
}

TEST_F(AnalyticsRun, RewardedAdvertisementWatchedToTheEndIsReportedStepByStep) {
    std::string out;
    ASSERT_EQ(Sim("ad",
                  "--seconds 14 --pref TutorialState=int:10 --ads-key demo-key --ads-auto finish "
                  "--script " +
                      std::string(ORBIT_SOURCE_DIR) + "/tests/app/scripts/watch_rewarded.txt",
                  out),
              0)
        << out;
    std::vector<std::string> events;
    std::vector<json> impressions;
    for (const json& j : Lines("ad")) {
        const std::string event = j.value("event", "");
        if (event.rfind("level_", 0) == 0) continue;
        events.push_back(j.value("client", "") + "/" + event);
        if (event.find("ad_impression") != std::string::npos) impressions.push_back(j["params"]);
    }
    const std::vector<std::string> expected{
        "game_analytics/rw_tapped",       "game_analytics/rw_impression",
        "analytics_events/ad_impression", "analytics_events/custom_ad_impression",
        "game_analytics/rw_successful",   "analytics_events/watch_rewarded"};
    EXPECT_EQ(events, expected) << out;
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0], impressions[1]);
    EXPECT_EQ(impressions[0].size(), 6u);
    EXPECT_EQ(impressions[0].value("ad_format", ""), "rewarded_video");
}
