// Analytics through the real boot scene: custom events with the level number, lift-off
// milestones, ad impressions forwarded twice, the one events controller, the readiness check and
// the play log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/GameApp.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/content/AnalyticsScene.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/services/ControllerFirebase.h"
#include "game/services/LogList.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RateUs.h"
#include "game/services/SaveToLogs.h"
#include "platform/AdImpression.h"
#include "platform/AnalyticsEventsClient.h"
#include "platform/AnalyticsSink.h"

using Orrinth::Manager::EventManager;
using platform::AnalyticsEventsClient;
using platform::AnalyticsSink;
using platform::DependencyStatus;

namespace {

// Collects log lines for as long as it lives and then puts the previous sink back. The installed
// lambda holds this object's address, so the object must not be moved, and nested captures must
// end in reverse order. Lines are stored here and not passed on to the old sink.
struct LogLines {
    LogLines() {
        _old = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogLines() { engine::Log::SetSink(std::move(_old)); }
    // Matches by substring, so a test can count a message without spelling out its variable parts.
    int Count(engine::LogLevel level, const std::string& part) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.first == level && l.second.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::pair<engine::LogLevel, std::string>> lines;

private:
    engine::Log::Sink _old;
};

// Runs the whole app against an in-memory store with both the events client and the analytics sink
// capturing. Both are singletons that outlive the app, so SetUp and TearDown bring them back to a
// known state around each test.
struct AnalyticsFlow : ::testing::Test {
    std::unique_ptr<GameApp> app;
    AnalyticsEventsClient& client = AnalyticsEventsClient::Instance();

    void SetUp() override {
        client.Reset();
        client.SetCapture(true);
        AnalyticsSink::Instance().SetCapture(true);
        AnalyticsSink::Instance().ClearCaptured();
        PlayLog().ClearLogs();
    }
    // Builds the app from the given stored values, lets five frames pass, then drops what start-up
    // sent, so a test sees only the events it causes itself. The assignment constructs the new app
    // before it destroys the old one, which is why loops that boot repeatedly call app.reset()
    // first.
    void Boot(std::vector<std::pair<std::string, std::string>> prefs = {}) {
        GameAppOptions o;
        o.memoryStore = true;
        o.prefs = std::move(prefs);
        app = std::make_unique<GameApp>(o);
        Step(5);
        client.ClearCaptured();
        AnalyticsSink::Instance().ClearCaptured();
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.f / 60);
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& e : client.Captured()) out.push_back(e.name);
        return out;
    }
    void TearDown() override {
        // The app goes first, so whatever its shutdown sends to the sink is cleared below along
        // with the rest.
        app.reset();
        client.Reset();
        AnalyticsSink::Instance().SetCapture(false);
        AnalyticsSink::Instance().ClearCaptured();
    }
};

platform::AdImpression Impression() {
    return {"network_a", "Rewarded_Main", "rewarded_video", 0.0125};
}

}  // namespace

TEST_F(AnalyticsFlow, CustomEventsCarryLevelIndexAndBag) {
    // The stored index 7 must come back unchanged as "level" in both events.
    Boot({{"LevelIndex", "int:7"}});
    // A rocket bought at index 0 reports the catalogue name with the index appended.
    OrrinthAnalytics::SendEvent(OrrinthAnalytics::Events::RocketEquipped + std::to_string(0));
    OrrinthAnalytics::SendEvent(OrrinthAnalytics::Events::RewardedTapped,
                                OrrinthAnalytics::ButtonsParams::ExtraFuel);
    const auto& sent = AnalyticsSink::Instance().Captured();
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["client"], "game_analytics");
    EXPECT_EQ(sent[0]["event"], "rocket_equipped_0");
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(sent[0]["params"], (nlohmann::json{{"level", 7}}));
    EXPECT_EQ(sent[1]["event"], "rw_tapped");
    EXPECT_EQ(sent[1]["params"], (nlohmann::json{{"level", 7}, {"source", "ExtraFuel"}}));
}

TEST_F(AnalyticsFlow, MilestoneOnlyAtListedLiftOffCounts) {
    // Listed counts such as 5, 15, 30 and 100 give one event each, while neighbours such as 4, 25,
    // 35 and 110 give none. A rule like "every multiple of 5" would fail on 25 and 35.
    struct Case {
        int liftOff;
        std::vector<std::string> expected;
    } cases[] = {{25, {}},
                 {30, {"levelcompleted30"}},
                 {5, {"levelcompleted5"}},
                 {15, {"levelcompleted15"}},
                 {100, {"levelcompleted100"}},
                 {0, {}},
                 {4, {}},
                 {35, {}},
                 {110, {}}};
    for (const auto& c : cases) {
        Boot({{"TutorialState", "int:10"}, {"LiftOff", "int:" + std::to_string(c.liftOff)}});
        // Success is raised without a lift-off event, so the count being judged is the stored one.
        EventManager::OnGameSucceeded.Raise();
        EXPECT_EQ(EventNames(), c.expected) << "lift-off count " << c.liftOff;
        app.reset();
    }
}

TEST_F(AnalyticsFlow, EachImpressionLoggedTwiceWithTheSameSixParameters) {
    Boot();
    client.OnImpression(Impression());
    // The order matters too: the standard event name comes first, then the custom one.
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"ad_impression", "custom_ad_impression"}));
    const std::vector<std::string> names = {"ad_platform", "ad_source", "ad_unit_name",
                                            "ad_format",   "value",     "currency"};
    for (const auto& e : client.Captured()) {
        // Guards the indexing below; the parameters are checked by position, so their order is
        // part of the contract.
        ASSERT_EQ(e.params.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(e.params[i].name, names[i]);
        EXPECT_EQ(std::get<std::string>(e.params[0].value), "ironSource");  // from analytics.json
        EXPECT_EQ(std::get<std::string>(e.params[1].value), "network_a");
        EXPECT_EQ(std::get<std::string>(e.params[2].value), "Rewarded_Main");
        EXPECT_EQ(std::get<std::string>(e.params[3].value), "rewarded_video");
        EXPECT_DOUBLE_EQ(std::get<double>(e.params[4].value), 0.0125);
        EXPECT_EQ(std::get<std::string>(e.params[5].value), "USD");
    }
    // The same record lands in the analytics file with the value as a number.
    const auto& lines = AnalyticsSink::Instance().Captured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["client"], "analytics_events");
    // Both lines must carry identical parameters; only the event name may differ between them.
    EXPECT_EQ(lines[0]["params"], lines[1]["params"]);
    EXPECT_DOUBLE_EQ(lines[0]["params"]["value"].get<double>(), 0.0125);

    // No revenue reported: still one impression, worth 0, with a log line.
    LogLines log;
    client.ClearCaptured();
    // An absent revenue becomes the number 0.0 and not a dropped parameter, so index 4 still holds
    // a double. The two events share a single warning.
    client.OnImpression({"network_a", "Inter", "interstitial", std::nullopt});
    ASSERT_EQ(client.Captured().size(), 2u);
    EXPECT_DOUBLE_EQ(std::get<double>(client.Captured()[0].params[4].value), 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warn, "no revenue"), 1);
}

TEST_F(AnalyticsFlow, SecondControllerLeavesTheFirstInCharge) {
    Boot();
    // Remembered so that the test can tell whether the later controller replaced it.
    ControllerFirebase* first = ControllerFirebase::Instance;
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(client.impressionListenerCount(), 1u);

    engine::GameObject* later = engine::NewObject("LaterScene");
    engine::GameObject* second = engine::NewObject("AnalyticsEvents", later->transform());
    // The duplicate steps aside during AddComponent itself: its object is already inactive on the
    // next line, before a frame has run.
    second->AddComponent<ControllerFirebase>();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_FALSE(client.checkPending());  // no second readiness check
    Step(2);
    EXPECT_EQ(ControllerFirebase::Instance, first);
    EXPECT_EQ(client.impressionListenerCount(), 1u);
    // Checked only after two frames, so the duplicate's object has had time to leave its parent.
    EXPECT_EQ(later->transform()->childCount(), 0);

    client.OnImpression(Impression());
    // One impression makes two events per listener, so a second registered controller would show
    // up here as four.
    EXPECT_EQ(client.Captured().size(), 2u);
    client.ClearCaptured();
    // The first one still answers the game's events, once.
    EventManager::OnGameSucceeded.Raise();
    EXPECT_TRUE(client.Captured().empty());  // LiftOff is 0: no milestone, and no crash
}

TEST_F(AnalyticsFlow, ReadinessCheckCompletesOnTheMainLoop) {
    struct Case {
        DependencyStatus status;
        bool fetched;
        int errors;
    } cases[] = {{DependencyStatus::Available, true, 0},
                 {DependencyStatus::UnavailableMissing, false, 1},
                 {DependencyStatus::UnavailableUpdateRequired, false, 1}};
    for (const auto& c : cases) {
        // The app is built by hand here because Boot runs five frames before returning, and this
        // test has to look after the first one, while the check is still pending.
        client.Reset();
        client.SetCapture(true);
        client.SetCheckResult(c.status, 3);
        // Switched off beforehand so that the later true value can only come from the app turning
        // it on, which it does even when the check fails.
        client.SetAnalyticsCollectionEnabled(false);
        LogLines log;
        GameAppOptions o;
        o.memoryStore = true;
        app = std::make_unique<GameApp>(o);
        app->Frame(1.f / 60);  // boot scene built, check requested, not yet complete
        EXPECT_TRUE(client.checkPending());
        EXPECT_FALSE(client.analyticsCollectionEnabled());
        for (int i = 0; i < 6; ++i) app->Frame(1.f / 60);
        EXPECT_FALSE(client.checkPending());
        EXPECT_TRUE(client.analyticsCollectionEnabled());
        // The default instance appears only for the Available status; both failures leave it
        // unset.
        EXPECT_EQ(client.hasDefaultInstance(), c.fetched);
        const std::string line = std::string("Could not resolve all Firebase dependencies: ") +
                                 platform::ToString(c.status);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Could not resolve"), c.errors);
        // The first count allows no other wording of the error; this one also requires the name of
        // the status that caused it.
        if (c.errors) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, line), 1) << line;
        }
        // Nothing else comes of a failed check: no event, and the game goes on.
        EXPECT_TRUE(client.Captured().empty());
        EXPECT_EQ(GameAssets::Instance().gameState.state,
                  Orrinth::Scripts::Managers::GameState::Ingame);
        // Ends this case's app before the next pass resets the client, and while the log capture
        // is still in place.
        app.reset();
    }
}

TEST_F(AnalyticsFlow, PlayLogRecordsFlightAndEarnings) {
    Boot({{"TutorialState", "int:10"}});
    LogList& log = PlayLog();
    ASSERT_NE(SaveToLogs::instance, nullptr);
    EventManager::OnLiftOff.Raise();
    // Ninety frames of 1/60 s make 1.5 s; the 0.05 tolerance below leaves room for about three
    // frames of difference in when the events are handled.
    Step(90);  // 1.5 s of game time
    // Running out of fuel closes the flight: fly time and play time each get one entry, and play
    // time may not be the shorter one.
    EventManager::OnFuelEmpty.Raise();
    ASSERT_EQ(log.flyTime.size(), 1u);
    EXPECT_NEAR(log.flyTime[0], 1.5f, 0.05f);
    ASSERT_EQ(log.playTime.size(), 1u);
    EXPECT_GE(log.playTime[0], log.flyTime[0]);
    EXPECT_EQ(log.liftOff, 1);

    // Success adds one entry each for currency, score and best score. The currency entry must
    // equal the amount the game holds for the level, converted to float.
    EventManager::OnGameSucceeded.Raise();
    ASSERT_EQ(log.currency.size(), 1u);
    ASSERT_EQ(log.score.size(), 1u);
    EXPECT_EQ(log.currency[0],
              static_cast<float>(GameAssets::Instance().Long("currencyForLevel").Value()));

    // The flight beat the (empty) record, so the high-score line wrote it; a call adds its own.
    ASSERT_EQ(log.bestScore.size(), 1u);
    // A direct call appends to the list, so 420 lands at index 1 after the entry written by the
    // success above.
    SaveToLogs::instance->SaveHighScore(420);
    ASSERT_EQ(log.bestScore.size(), 2u);
    EXPECT_EQ(log.bestScore[1], 420.f);
    log.ClearLogs();
    EXPECT_TRUE(log.flyTime.empty() && log.currency.empty() && log.bestScore.empty());
    EXPECT_EQ(log.liftOff, 0);
}

TEST_F(AnalyticsFlow, RateUsReadsTheCountsAndWritesNothing) {
    struct Case {
        int liftOff;
        int open;
        bool reached;
    } cases[] = {{9, 0, false}, {10, 0, true}, {40, 1, true}};
    for (const auto& c : cases) {
        Boot({{"LiftOff", "int:" + std::to_string(c.liftOff)},
              {"IsRateUsOpen", "int:" + std::to_string(c.open)}});
        auto* rate = app->engine().Find("Game/Analytics")->GetComponent<RateUs>();
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->reachedReviewLevel(), c.reached)
            << c.liftOff;  // review level 10 by default
        EXPECT_EQ(rate->isRateUsOpen(), c.open != 0);
        app.reset();
    }
}
