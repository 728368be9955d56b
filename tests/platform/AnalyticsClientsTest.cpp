// The analytics clients over the sink: one valid JSON line per event with client, event and
// parameters; a write failure is logged once and never reaches the game; the readiness check
// completes only when polled; impression data reaches the listeners.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "TempDir.h"
#include "platform/AnalyticsEventsClient.h"
#include "platform/AnalyticsSink.h"
#include "platform/AttributionClient.h"
#include "platform/GameAnalyticsClient.h"

namespace platform {
namespace {

using engine::LogLevel;
using nlohmann::json;

// Exercises three analytics clients that share one process-wide sink. A test opens the sink on a
// temporary directory, sends events through the clients, closes the sink, then reads the file back
// or counts the logged warnings. The last two tests need no file: they drive the events client
// alone through its polling, capture and listener calls. Because the clients and the sink are
// singletons, state would carry over from test to test, so the events client is reset on both
// sides of each test and the sink is closed before the directory member is destroyed.
class AnalyticsClients : public ::testing::Test {
protected:
    void SetUp() override { AnalyticsEventsClient::Instance().Reset(); }
    void TearDown() override {
        sink.Close();
        AnalyticsEventsClient::Instance().Reset();
    }
    // One event of each kind the game sends.
    static void SendOneOfEach() {
        GameAnalyticsClient::Instance().LevelStart(10);
        // The bag carries its own "level" on purpose, so that it collides with the level argument
        // 3; the file must show 3, not "x".
        GameAnalyticsClient::Instance().CustomEvent("rw_tapped", 3,
                                                    {{"source", "VipBox"}, {"level", "x"}});
        // The quotes and the newline need escaping: a raw newline would split this event over two
        // lines and break the line count.
        AnalyticsEventsClient::Instance().LogEvent(
            "ad_impression", {{"ad_source", std::string("net \"a\"\n")}, {"value", 0.5}});
        AnalyticsEventsClient::Instance().LogEvent("levelcompleted10");
        AttributionClient::Instance().TrackEvent("qa7mwd");
    }
    AnalyticsSink& sink = AnalyticsSink::Instance();
    test::TempDir dir;
};

TEST_F(AnalyticsClients, EveryEventIsOneJsonLineWithClientEventAndParams) {
    sink.Open(dir.Path());
    SendOneOfEach();
    sink.Close();

    std::istringstream in(test::ReadFile(dir.Path() / "analytics.jsonl"));
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) {
        // With exceptions switched off, a bad line comes back as a discarded value, so the
        // assertion can print the line itself.
        json j = json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        // The order matters: contains() is false for anything but an object, which stops the check
        // before j["params"] is tried. A missing "params" is inserted as null and so fails
        // is_object().
        ASSERT_TRUE(j.contains("client") && j.contains("event") && j["params"].is_object()) << line;
        lines.push_back(j);
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["client"], "game_analytics");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(lines[0]["params"], (json{{"level", 10}}));
    // The bag cannot overwrite the level number.
    EXPECT_EQ(lines[1]["params"], (json{{"level", 3}, {"source", "VipBox"}}));
    EXPECT_EQ(lines[2]["client"], "analytics_events");
    EXPECT_EQ(lines[2]["params"]["ad_source"], "net \"a\"\n");
    EXPECT_DOUBLE_EQ(lines[2]["params"]["value"].get<double>(), 0.5);
    EXPECT_EQ(lines[3]["event"], "levelcompleted10");
    EXPECT_EQ(lines[3]["params"], json::object());
    EXPECT_EQ(lines[4]["client"], "attribution");
    EXPECT_EQ(lines[4]["params"], (json{{"token", "qa7mwd"}}));
}

TEST_F(AnalyticsClients, WriteFailureLoggedOnceAndNeverReachesTheGame) {
    enum class Failure { ReadOnlyDir, DeviceFull };
    for (Failure f : {Failure::ReadOnlyDir, Failure::DeviceFull}) {
        std::filesystem::path data = dir.Path() / (f == Failure::ReadOnlyDir ? "ro" : "full");
        std::filesystem::create_directories(data);
        if (f == Failure::ReadOnlyDir) {
            // A superuser writes into read-only directories; the full device covers that case.
            if (::geteuid() == 0) continue;
            // Without the write bit no file can be created in the directory, so this case fails
            // before there is anything to write to.
            std::filesystem::permissions(
                data, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        } else {
            // /dev/full can be opened, but writes to it fail with "no space left", so this case
            // fails later than the read-only one.
            std::filesystem::create_symlink("/dev/full", data / "analytics.jsonl");
        }
        test::LogCapture log;
        sink.Open(data);
        EXPECT_NO_THROW(SendOneOfEach());
        // The second round makes ten failed events in all, yet one warning is expected.
        EXPECT_NO_THROW(SendOneOfEach());
        sink.Close();
        EXPECT_EQ(log.Count(LogLevel::Warn, "analytics: cannot write"), 1)
            << (f == Failure::ReadOnlyDir ? "read-only directory" : "full device");
        std::filesystem::permissions(data, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }
}

TEST_F(AnalyticsClients, ReadinessCheckCompletesOnlyWhenPolledAndOnce) {
    auto& client = AnalyticsEventsClient::Instance();
    // The 3 is the number of polls until the result arrives: the first two leave the list empty,
    // the third delivers, and a fourth adds nothing.
    client.SetCheckResult(DependencyStatus::UnavailableDisabled, 3);
    std::vector<DependencyStatus> seen;
    client.CheckAndFixDependenciesAsync([&](DependencyStatus s) { seen.push_back(s); });
    EXPECT_TRUE(seen.empty());  // never at once
    client.Poll();
    client.Poll();
    EXPECT_TRUE(seen.empty());
    client.Poll();
    EXPECT_EQ(seen, (std::vector<DependencyStatus>{DependencyStatus::UnavailableDisabled}));
    client.Poll();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(client.checkPending());
}

TEST_F(AnalyticsClients, CollectionSwitchAndImpressionListeners) {
    auto& client = AnalyticsEventsClient::Instance();
    client.SetCapture(true);
    client.SetAnalyticsCollectionEnabled(false);
    client.LogEvent("dropped");
    client.SetAnalyticsCollectionEnabled(true);
    client.LogEvent("kept");
    // An event logged while collection is off is dropped for good, not held back until it is
    // switched on again.
    ASSERT_EQ(client.Captured().size(), 1u);
    EXPECT_EQ(client.Captured()[0].name, "kept");

    int a = 0, b = 0;
    // Declared before the listener is added because the lambda captures it by reference and reads
    // the id only when it runs.
    int idA = 0;
    idA = client.AddImpressionListener([&](const AdImpression&) {
        ++a;
        client.RemoveImpressionListener(idA);  // removing itself while told is safe
    });
    client.AddImpressionListener([&](const AdImpression& i) { b += i.revenue ? 1 : 100; });
    client.OnImpression({"net", "inst", "banner", 0.1});
    client.OnImpression({"net", "inst", "banner", std::nullopt});
    EXPECT_EQ(a, 1);
    // 1 for the impression with revenue plus 100 for the one without. It also shows that the
    // second listener still heard the first impression, during which the first listener removed
    // itself.
    EXPECT_EQ(b, 101);
    EXPECT_EQ(client.impressionListenerCount(), 1u);
}

}  // namespace
}  // namespace platform
