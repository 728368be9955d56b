// The advertisement facade over the local mediation client: rewarded results and their
// analytics, the interstitial start gate and cooldown from the remote values, the refusals
// (no key, not loaded yet, no fill) and readiness again after a show. Real seconds are the
// engine's frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/content/GameAssets.h"
#include "game/core/SaveManager.h"
#include "game/core/Subscriptions.h"
#include "game/services/AdsManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "platform/AdMediation.h"
#include "platform/AnalyticsSink.h"
#include "platform/MemoryPrefsStore.h"
#include "platform/RemoteConfig.h"

using GameData::Scripts::Managers::SaveManager;
using platform::AdMediation;

namespace {

// Step divides by this to get a frame count, so every wait in these tests lands on a whole frame.
constexpr float kAdsManagerDt = 1.f / 60;

// At file scope because the listeners take plain function pointers, which can't capture the
// fixture. SetUp zeroes both.
int g_started = 0, g_stopped = 0;
void CountStarted(void*) {
    ++g_started;
}
void CountStopped(void*) {
    ++g_stopped;
}
// Built with a null target, which the two functions ignore. Being file-scope constants, they
// outlive every fixture that subscribes them.
const Orrinth::Core::Listener<> kStarted(nullptr, &CountStarted, "CountStarted");
const Orrinth::Core::Listener<> kStopped(nullptr, &CountStopped, "CountStopped");

// Holds what one test owns, while the client, sink, remote config, assets and save binding are
// process-wide and must be put back. Table tests call TearDown() and SetUp() themselves for each
// case, so both have to leave a clean start even when run many times on the same fixture object.
// Remote values, client settings and stored ints are set after SetUp and before Create(), so that
// the facade starts on them.
struct Ads : ::testing::Test {
    platform::MemoryPrefsStore store;
    std::unique_ptr<engine::Engine> eng;
    AdsManager* ads = nullptr;
    std::vector<std::string> errors;
    Orrinth::Core::Subscriptions subscriptions;
    std::vector<platform::AdImpression> impressions;

    void SetUp() override {
        // The store is a member and survives a SetUp() rerun inside a table test, so the values of
        // the case before have to be wiped here.
        store.DeleteAll();
        SaveManager::Bind(&store);
        errors.clear();
        impressions.clear();
        platform::RemoteConfig::Instance().Clear();
        GameAssets::Instance().Reset();
        GameAssets::Instance().Load(ORBIT_CONTENT_DIR);
        GameAssets::Instance().EnableAll();
        // Reset puts the settings back to their defaults, so it has to come before the values
        // below are written.
        AdMediation::Instance().Reset();
        auto& s = AdMediation::Instance().settings();
        s.appKey = "test-key";
        // Short enough for Step(1) to finish a load, long enough for the 0.3 s case to ask too
        // early. With a duration of 3, Step(3.1f) is just past the countdown.
        s.loadDelay = 0.5;
        s.duration = 3;
        platform::AnalyticsSink::Instance().SetCapture(true);
        platform::AnalyticsSink::Instance().ClearCaptured();
        // Captures this fixture, so TearDown replaces the sink before the object goes away. Only
        // errors are kept, which lets a test compare the whole list.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        g_started = g_stopped = 0;
        subscriptions += AdsManager::OnAnyAdVideoStarted.Subscribe(kStarted);
        subscriptions += AdsManager::OnAnyAdVideoStopped.Subscribe(kStopped);
        // Also captures this fixture. Tests that rerun SetUp expect a single impression per show,
        // which relies on Reset dropping the listener added before.
        AdMediation::Instance().AddImpressionListener(
            [this](const platform::AdImpression& i) { impressions.push_back(i); });
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine goes first, while the client, the listeners and the bound store that its
        // components work with are still in place.
        eng.reset();
        subscriptions.Release();
        AdMediation::Instance().Reset();
        engine::Log::SetSink({});
        platform::AnalyticsSink::Instance().SetCapture(false);
        platform::AnalyticsSink::Instance().ClearCaptured();
        platform::RemoteConfig::Instance().Clear();
        // The store dies with the fixture, so the save must not stay bound to it.
        SaveManager::Bind(nullptr);
    }
    // The facade as the level scene wires it.
    void Create() {
        GameAssets& a = GameAssets::Instance();
        engine::GameObject* go = eng->NewObject("Managers");
        eng->BeginBuild();
        // The settings and remote pointers are filled in before EndBuild, so the facade is
        // completely wired once the build ends.
        ads = go->AddComponent<AdsManager>();
        ads->settings = &AdMediation::Instance().settings();
        ads->remoteIsRewardedResetsInterTimer = &a.RemoteBool("remoteIsRewardedResetsInterTimer");
        ads->remoteInterTimer = &a.RemoteFloat("remoteInterTimer");
        ads->remotePersistentInterTimer = &a.RemoteBool("remotePersistentInterTimer");
        ads->remoteGameSpeedAffectsInterTimer = &a.RemoteBool("remoteGameSpeedAffectsInterTimer");
        ads->remoteInterStartLevel = &a.RemoteInteger("remoteInterStartLevel");
        eng->EndBuild();
    }
    void Step(float seconds) {
        // Adding a half rounds to the nearest frame: 0.3 s is 18 frames, and a quotient of 17.999
        // would otherwise be cut to 17.
        for (int i = 0, n = static_cast<int>(seconds / kAdsManagerDt + 0.5f); i < n; ++i)
            eng->Frame(kAdsManagerDt);
    }
    // Every event sent so far as "client:event[source]".
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& e : platform::AnalyticsSink::Instance().Captured()) {
            std::string s = e["client"].get<std::string>() + ":" + e["event"].get<std::string>();
            // Events without a source get no brackets, which is why watch_rewarded appears bare
            // next to rw_successful[SucceedClaim].
            if (e["params"].contains("source"))
                s += "[" + e["params"]["source"].get<std::string>() + "]";
            out.push_back(s);
        }
        return out;
    }
    // Read from the save rather than from the facade, so it shows the stored counter in whole
    // seconds, or 0 when nothing is stored.
    int InterTimer() const { return SaveManager::GetInt(SaveManager::interTimer, 0); }
};

// Passed with every show request; its source is what appears as [SucceedClaim] in the expected
// events.
const ParameterBag& Tag() {
    return OrrinthAnalytics::ButtonsParams::SucceedClaim;
}

}  // namespace

// Plays one video per ending and checks that exactly one of the three callbacks runs, that start
// and stop are each raised once, and that the events come in order: tapped, impression, then the
// tail of that ending.
TEST_F(Ads, RewardedResultCallsItsCallbackAndSendsItsEvents) {
    struct Case {
        const char* how;
        platform::AdResult result;
        // What follows the two events common to all endings. Only a finished video sends a second
        // one, through the other analytics client.
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"close",
         platform::AdResult::Finished,
         {"game_analytics:rw_successful[SucceedClaim]", "analytics_events:watch_rewarded"}},
        {"skip", platform::AdResult::Skipped, {"game_analytics:rw_skipped[SucceedClaim]"}},
        {"auto-fail", platform::AdResult::Failed, {"game_analytics:rw_failed[SucceedClaim]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TearDown();
        SetUp();
        // Set after SetUp, whose Reset would undo it, and before the show that it has to end.
        if (std::string(c.how) == "auto-fail")
            AdMediation::Instance().settings().autoAction = platform::AdAutoAction::Fail;
        Create();
        Step(1);
        ASSERT_TRUE(ads->adaptor()->IsRewardedReady());
        int finished = 0, skipped = 0, failed = 0;
        ASSERT_TRUE(ads->TryShowRewarded([&] { ++finished; }, [&] { ++skipped; }, [&] { ++failed; },
                                         Tag()));
        EXPECT_EQ(g_started, 1);
        EXPECT_EQ(AdMediation::Instance().showing(), platform::AdKind::Rewarded);
        ASSERT_EQ(impressions.size(), 1u) << "the impression is reported as the video starts";
        EXPECT_EQ(impressions[0].adUnit, "rewarded_video");
        EXPECT_TRUE(impressions[0].revenue.has_value());

        if (std::string(c.how) == "close") {
            // Closing at once must do nothing: the video lasts 3 s, so the same call counts only
            // after the 186 frames stepped below.
            AdMediation::Instance().Close();
            EXPECT_EQ(finished, 0) << "no close button during the countdown";
            Step(3.1f);
            AdMediation::Instance().Close();
        } else if (std::string(c.how) == "skip") {
            Step(0.5f);
            AdMediation::Instance().Skip();
        } else {
            // Nobody touches the video here; the automatic action has to fail it within this time.
            Step(1.1f);
        }
        EXPECT_EQ(AdMediation::Instance().showing(), platform::AdKind::None);
        EXPECT_EQ(finished, c.result == platform::AdResult::Finished ? 1 : 0);
        EXPECT_EQ(skipped, c.result == platform::AdResult::Skipped ? 1 : 0);
        EXPECT_EQ(failed, c.result == platform::AdResult::Failed ? 1 : 0);
        EXPECT_EQ(g_stopped, 1);
        std::vector<std::string> expected = {"game_analytics:rw_tapped[SucceedClaim]",
                                             "game_analytics:rw_impression[SucceedClaim]"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(Sent(), expected);
        // Runs on after the ending to catch a second callback that arrives late.
        Step(1);
        EXPECT_EQ(finished + skipped + failed, 1) << "exactly one ending";
    }
}

// Covers three reasons for a refusal. The request returns false, and afterwards there is no
// callback, no start event and no impression, only the tapped event.
TEST_F(Ads, RefusedRewardedStillSendsTappedAndNeverCallsBack) {
    struct Case {
        const char* what;
        std::string key;
        double fill;
        float wait;
    };
    // The 30 s waits show that a missing key or a zero fill rate is not just a slow load, as a
    // load takes 0.5 s. The 0.3 s wait asks while that load is still running.
    const Case cases[] = {
        {"no key", "", 1, 30},
        {"not loaded yet", "test-key", 1, 0.3f},
        {"no fill", "test-key", 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AdMediation::Instance().settings().appKey = c.key;
        AdMediation::Instance().settings().fillRate = c.fill;
        Create();
        Step(c.wait);
        int called = 0;
        EXPECT_FALSE(
            ads->TryShowRewarded([&] { ++called; }, [&] { ++called; }, [&] { ++called; }, Tag()));
        EXPECT_FALSE(ads->adaptor()->IsInterstitialReady());
        // In the not-loaded case the load completes during these seconds, so this also proves that
        // a refused request is not kept and played later.
        Step(5);
        EXPECT_EQ(called, 0);
        EXPECT_EQ(g_started, 0);
        EXPECT_TRUE(impressions.empty());
        EXPECT_EQ(Sent(), std::vector<std::string>{"game_analytics:rw_tapped[SucceedClaim]"});
        // Compares the whole list, so with no key a repeated or additional error fails the case as
        // well.
        const bool keyError =
            errors == std::vector<std::string>{"IronsourceAdsAdaptor => AppKey not found!"};
        EXPECT_EQ(keyError, c.key.empty())
            << "the key error is logged exactly when the key is missing";
        EXPECT_EQ(AdMediation::Instance().IsInitialized(), !c.key.empty());
    }
}

// Follows the 2 s load delay across a show: 1.9 s is 114 frames and not enough, 0.2 s more makes
// 126 against the 120 needed. The same pair of steps is repeated after the skip, so the new load
// is seen to start when the video ends.
TEST_F(Ads, ReadyAgainOnlyAfterALoadFollowingEachShow) {
    AdMediation::Instance().settings().loadDelay = 2;
    Create();
    Step(1.9f);
    EXPECT_FALSE(ads->adaptor()->IsRewardedReady()) << "still loading";
    Step(0.2f);
    ASSERT_TRUE(ads->adaptor()->IsRewardedReady());
    ASSERT_TRUE(ads->adaptor()->IsInterstitialReady());
    ASSERT_TRUE(ads->TryShowRewarded({}, {}, {}, Tag()));
    EXPECT_FALSE(ads->adaptor()->IsInterstitialReady()) << "nothing else plays over a video";
    AdMediation::Instance().Skip();
    EXPECT_FALSE(ads->adaptor()->IsRewardedReady()) << "the next video loads first";
    // The interstitial was loaded before the video and was not used, so it is ready again at once.
    EXPECT_TRUE(ads->adaptor()->IsInterstitialReady());
    Step(1.9f);
    EXPECT_FALSE(ads->adaptor()->IsRewardedReady());
    Step(0.2f);
    EXPECT_TRUE(ads->adaptor()->IsRewardedReady());
    ASSERT_TRUE(ads->TryShowRewarded({}, {}, {}, Tag()));
    EXPECT_EQ(impressions.size(), 2u) << "one impression per show";
}

// With a rate of 0.5 the first load of a kind stays empty and the second fills. Loads take 1 s, so
// nothing is ready at 1.1 s and both kinds are at 2.1 s. One count shared by both kinds would have
// made one of them ready in the first round.
TEST_F(Ads, HalfFillFillsEveryOtherLoadOfEachKind) {
    AdMediation::Instance().settings().fillRate = 0.5;
    AdMediation::Instance().settings().loadDelay = 1;
    Create();
    Step(1.1f);
    EXPECT_FALSE(ads->adaptor()->IsInterstitialReady() || ads->adaptor()->IsRewardedReady());
    Step(1);
    EXPECT_TRUE(ads->adaptor()->IsInterstitialReady() && ads->adaptor()->IsRewardedReady());
}

TEST_F(Ads, InterstitialStartGateByFlightsOrPlanet) {
    struct Case {
        int startLevel, liftOffSuccess, currentPlanet;
        bool shown;
    };
    // The gate opens when the successes reach the start level (3 of 3 passes, 2 of 3 doesn't) or
    // when the planet is above 0. A start level of -1 closes the first way, so 9 successes on
    // planet 0 are refused while planet 1 with a single success passes. With a start level of 0,
    // the unstored value of 1 is enough.
    const Case cases[] = {
        {3, -100, 0, false},  // never stored: lift_off_success reads 1
        {3, 2, 0, false},    {3, 3, 0, true},  {3, 7, 0, true},
        {-1, 9, 0, false},   {-1, 1, 1, true}, {0, -100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startLevel << " success "
                                        << c.liftOffSuccess << " planet " << c.currentPlanet);
        TearDown();
        SetUp();
        platform::RemoteConfig::Instance().Set("inter_start_level", c.startLevel);
        // A zero cooldown leaves the start gate as the only thing that can refuse.
        platform::RemoteConfig::Instance().Set("inter_timer", 0);
        // -100 marks a case where the key stays absent from the save, so that its default is what
        // gets read.
        if (c.liftOffSuccess != -100)
            SaveManager::SetInt(SaveManager::lift_off_success, c.liftOffSuccess);
        SaveManager::SetInt(SaveManager::currentPlanet, c.currentPlanet);
        Create();
        Step(1);
        int closed = 0;
        EXPECT_EQ(ads->TryShowInterstitial([&] { ++closed; }, Tag()), c.shown);
        // int_tapped only past the gate.
        std::vector<std::string> expected;
        if (c.shown)
            expected = {"game_analytics:int_tapped[SucceedClaim]",
                        "game_analytics:int_impression[SucceedClaim]"};
        EXPECT_EQ(Sent(), expected);
        // Does nothing when no interstitial was shown. When one was, skipping it still has to run
        // the closed callback once.
        AdMediation::Instance().Skip();
        EXPECT_EQ(closed, c.shown ? 1 : 0);
    }
}

// Runs one clock through a refusal, a show, a second refusal and a rewarded video. The start level
// of 0 keeps the gate open, so only the 60 s cooldown decides.
TEST_F(Ads, InterstitialCooldownCountsFromTheLastCloseOrAFinishedVideo) {
    platform::RemoteConfig::Instance().Set("inter_start_level", 0);
    platform::RemoteConfig::Instance().Set("inter_timer", 60);
    platform::RemoteConfig::Instance().Set("is_rewarded_resets_inter_timer", true);
    Create();
    Step(59.5f);
    EXPECT_EQ(InterTimer(), 59);
    EXPECT_FALSE(ads->TryShowInterstitial({}, Tag()));
    EXPECT_EQ(Sent(), std::vector<std::string>{"game_analytics:int_tapped[SucceedClaim]"})
        << "tapped is sent even when the cooldown refuses";
    // Now at 60.5 s, so the 60th tick has come and the cooldown is over.
    Step(1);
    int closed = 0;
    ASSERT_TRUE(ads->TryShowInterstitial([&] { ++closed; }, Tag()));
    EXPECT_EQ(impressions.back().adUnit, "interstitial");
    Step(3.1f);
    ASSERT_TRUE(AdMediation::Instance().canClose());
    AdMediation::Instance().Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(InterTimer(), 0) << "closing restarts the cooldown";
    EXPECT_EQ(Sent().back(), "game_analytics:int_successful[SucceedClaim]");
    EXPECT_EQ(g_started, 1);
    EXPECT_EQ(g_stopped, 1);
    // The close came at 63.6 s and this ends at 122.1 s. The ticks from 64 to 122 make 59, one
    // short of the cooldown.
    Step(58.5f);  // the counter ticks whole seconds from the facade's start
    EXPECT_FALSE(ads->TryShowInterstitial({}, Tag()));
    // The 60th tick comes here, so the refusal at the end can only be due to the video's reset.
    Step(1);
    // A finished video restarts the cooldown too.
    ASSERT_TRUE(ads->TryShowRewarded({}, {}, {}, Tag()));
    Step(3.1f);
    AdMediation::Instance().Close();
    EXPECT_EQ(InterTimer(), 0);
    EXPECT_FALSE(ads->TryShowInterstitial({}, Tag()));
}

// The counter goes on under the video: 10 s before it and 3.1 s during it give 13 whole seconds,
// and closing leaves them alone.
TEST_F(Ads, FinishedVideoKeepsTheCooldownWhenResetIsOff) {
    platform::RemoteConfig::Instance().Set("is_rewarded_resets_inter_timer", false);
    Create();
    Step(10);
    ASSERT_TRUE(ads->TryShowRewarded({}, {}, {}, Tag()));
    Step(3.1f);
    AdMediation::Instance().Close();
    EXPECT_EQ(InterTimer(), 13);
}

TEST_F(Ads, TimerPersistsOrRestartsAndCountsRealOrGameSeconds) {
    struct Case {
        bool persistent, gameSpeed;
        int expected;  // after 4 real seconds at time scale 0.5, from a stored 100
    };
    // 4.05 s is 4 ticks in real time and, at time scale 0.5, 2.025 s or 2 ticks in game time. They
    // add to the stored 100 when the timer persists (104, 102) and count from 0 when it doesn't
    // (4, 2).
    const Case cases[] = {
        {true, false, 104}, {false, false, 4}, {true, true, 102}, {false, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "persistent " << c.persistent << " game speed " << c.gameSpeed);
        TearDown();
        SetUp();
        platform::RemoteConfig::Instance().Set("persistent_inter_timer", c.persistent);
        platform::RemoteConfig::Instance().Set("game_speed_affects_inter_timer", c.gameSpeed);
        // Stored before Create(), so the facade finds it as the value left by an earlier session.
        SaveManager::SetInt(SaveManager::interTimer, 100);
        eng->time.timeScale = 0.5f;
        Create();
        Step(4.05f);
        EXPECT_EQ(InterTimer(), c.expected);
    }
}

// The option is applied before the file is loaded, so the command line has to win by rank and not
// by coming last.
TEST_F(Ads, SettingsFileThenCommandLineOptions) {
    AdMediation& client = AdMediation::Instance();
    // Drops the key and the load delay that SetUp wrote, so the default of 2 can be checked below.
    client.Reset();
    std::string error;
    ASSERT_TRUE(client.ApplyOption("--ads-fill", "0.25", error));
    client.LoadSettingsJson(
        R"({"ads": {"appKey": "from-file", "fillRate": 1, "loadDelay": -3, "auto": "skip"}})",
        "settings.json");
    EXPECT_EQ(client.settings().appKey, "from-file");
    EXPECT_EQ(client.settings().fillRate, 0.25) << "the command line wins";
    EXPECT_EQ(client.settings().loadDelay, 2) << "a bad value keeps the default";
    EXPECT_EQ(client.settings().autoAction, platform::AdAutoAction::Skip);
    struct Bad {
        const char* option;
        const char* value;
    };
    // Out of range, not a number, negative and an unknown word: each is refused with a message
    // that names the option.
    for (const Bad& b : {Bad{"--ads-fill", "2"}, Bad{"--ads-fill", "x"},
                         Bad{"--ads-load-delay", "-1"}, Bad{"--ads-auto", "maybe"}}) {
        // Cleared so that the message checked comes from this call and not from the one before.
        error.clear();
        EXPECT_FALSE(client.ApplyOption(b.option, b.value, error)) << b.option << " " << b.value;
        EXPECT_NE(error.find(b.option), std::string::npos);
    }
    EXPECT_EQ(client.settings().fillRate, 0.25);
    client.LoadSettingsJson("not json", "settings.json");
    EXPECT_EQ(client.settings().appKey, "from-file") << "a damaged file changes nothing";
}
