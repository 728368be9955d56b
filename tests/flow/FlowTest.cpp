// The game's flow through the real boot and level scenes: states, level loading, reports.
#include <gtest/gtest.h>

#include <string>

#include "app/runner/GameApp.h"
#include "engine/Canvas.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/AnalyticsSink.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameManager;
using Orrinth::Scripts::Managers::GameState;
using Orrinth::Scripts::Managers::LevelManager;

namespace {

// Boots a real GameApp on an in-memory store, raises the events that play would raise, and checks
// the game state, loaded scene, saved values and captured analytics. Boot builds the app and Step
// runs frames of 1/60 second; state changes are expected inside the raise itself, scene loads and
// destruction only after further frames. GameAssets, EventManager and the analytics sink are
// reached through process-wide access, so a Flow test must call Boot before it uses them. The
// LevelArithmetic tests need no app and call static LevelManager functions directly.
struct Flow : ::testing::Test {
    std::unique_ptr<GameApp> app;
    void Boot(std::vector<std::pair<std::string, std::string>> prefs = {}) {
        GameAppOptions o;
        o.memoryStore = true;
        o.prefs = std::move(prefs);
        app = std::make_unique<GameApp>(o);
        // Capture begins after construction and before the first frame, so a test's list holds
        // what the opening frames report and nothing left from an earlier test.
        platform::AnalyticsSink::Instance().SetCapture(true);
        platform::AnalyticsSink::Instance().ClearCaptured();
        // Three frames take the app from the boot scene into the level; the tests rely on the
        // state being Ingame when Boot returns.
        Step(3);
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.f / 60);
    }
    GameState state() const { return GameAssets::Instance().gameState.state; }
    // Flattens each captured event to event:level:token, leaving out what its params lack, so a
    // whole session compares as a list of strings. The level is dumped as JSON, so the number 9
    // gives level_start:9.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& e : platform::AnalyticsSink::Instance().Captured()) {
            std::string line = e.value("event", "");
            const auto& params = e["params"];
            if (params.contains("level")) line.append(":").append(params["level"].dump());
            if (params.contains("token"))
                line.append(":").append(params["token"].get<std::string>());
            out.push_back(line);
        }
        return out;
    }
    void TearDown() override {
        // The app goes first, so its shutdown still runs while the sink is capturing.
        app.reset();
        platform::AnalyticsSink::Instance().SetCapture(false);
    }
};

}  // namespace

TEST_F(Flow, FirstStartLoadsLevelOneAndEntersIngame) {
    Boot();
    EXPECT_EQ(state(), GameState::Ingame);
    EXPECT_EQ(app->engine().activeScene(), 1);
    EXPECT_EQ(GameAssets::Instance().Int("LevelIndex").Value(), 1);
    // The fallback of 0 differs from the expected 1, so this passes only if the value really
    // reached the store.
    EXPECT_EQ(app->store().GetInt("LevelIndex", 0), 1);
    auto* ingame = app->engine().Find("UI/Screens/Ingame")->GetComponent<engine::Canvas>();
    auto* success = app->engine().Find("UI/Screens/Success")->GetComponent<engine::Canvas>();
    EXPECT_TRUE(ingame->enabled());
    EXPECT_FALSE(success->enabled());
}

TEST_F(Flow, SuccessThenRetryReloadsTheLevelAndAdvancesTheLevelNumber) {
    // Starting the counter at 9 lets one success bring it to 10, the level for which
    // TrySendAdjustEvent sends qa7mwd.
    Boot({{"LevelIndex", "int:1"}, {"lift_off_success", "int:9"}});
    int loads = app->engine().sceneLoads();
    // No frame runs before the next checks, so the state, the screen, the counter and the earnings
    // must all change within this raise.
    EventManager::OnGameSucceeded.Raise();
    EXPECT_EQ(state(), GameState::Success);
    EXPECT_TRUE(
        app->engine().Find("UI/Screens/Success")->GetComponent<engine::Canvas>()->enabled());
    EXPECT_EQ(SaveManager::GetInt(SaveManager::lift_off_success, 1), 10);
    // Kept only to compare addresses after the reload; it must not be dereferenced then.
    CurrencyManager* before = CurrencyManager::Instance;
    LongValue& earned = GameAssets::Instance().Long("currencyForLevel");
    EXPECT_GT(earned.Value(), 0) << "the flight's earnings are credited at success";
    EventManager::OnLevelRetried.Raise();
    EXPECT_EQ(state(), GameState::Ingame) << "retry ends in Ingame, never Pregame";
    EXPECT_EQ(earned.Value(), 0) << "retry resets the flight's amounts";
    // The reload gets its frames here; exactly one more load may be counted, so a retry must not
    // load the scene twice.
    Step(2);
    EXPECT_EQ(app->engine().sceneLoads(), loads + 1);
    EXPECT_NE(CurrencyManager::Instance, before);
    EXPECT_EQ(state(), GameState::Ingame);
    // The old screens are gone with their subscriptions; the new ones follow the state.
    EventManager::OnGameFailed.Raise();
    EXPECT_EQ(state(), GameState::Fail);
    EXPECT_TRUE(app->engine().Find("UI/Screens/Fail")->GetComponent<engine::Canvas>()->enabled());
    // The order counts too: completion is reported at 9, the next start already carries 10, and
    // the milestone token follows that start.
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"level_start:9", "level_complete:9", "level_start:10",
                                        "track_event:qa7mwd", "level_fail:1"}));
}

TEST_F(Flow, LandingCountsAsACompletedLevel) {
    Boot();
    // With nothing saved the counter reads as its fallback of 1, so one landing makes it 2. The
    // first argument is null, so listeners must cope without it.
    EventManager::OnRocketLandedPlanet.Raise(nullptr, 1);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::lift_off_success, 1), 2);
}

TEST_F(Flow, ProceedAndCurrencyIncreaseReachTheCurrencyManager) {
    Boot();
    EventManager::OnGameSucceeded.Raise();
    LongValue& earned = GameAssets::Instance().Long("currencyForLevel");
    // Without an amount above zero here, the zero expected after proceeding would prove nothing.
    EXPECT_GT(earned.Value(), 0);
    EventManager::OnLevelProceeded.Raise();
    EXPECT_EQ(state(), GameState::Ingame);
    EXPECT_EQ(earned.Value(), 0) << "proceeding claims the flight's amounts";
    // Read after proceeding has claimed the earnings, so the later difference is the 50 alone.
    const int64_t balance = CurrencyManager::Instance->Money();
    EventManager::OnCurrencyIncreased.Raise(50, true);
    EXPECT_EQ(CurrencyManager::Instance->Money(), balance + 50);
}

TEST_F(Flow, DestroyedManagersLeaveEveryEventTheyListenedTo) {
    Boot();
    engine::Engine& eng = app->engine();
    auto* game = eng.FindObjectOfType<GameManager>();
    auto* level = eng.FindObjectOfType<LevelManager>();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(level, nullptr);
    struct Count {
        const char* event;
        // Captureless lambdas convert to plain function pointers, which lets one table count the
        // listeners of events with different argument types.
        size_t (*count)();
        size_t held;  // entries the two managers hold
    } counts[] = {
        {"OnGameLoaded", [] { return EventManager::OnGameLoaded.ListenerCount(); }, 2},
        {"OnGameStarted", [] { return EventManager::OnGameStarted.ListenerCount(); }, 1},
        {"OnGameSucceeded", [] { return EventManager::OnGameSucceeded.ListenerCount(); }, 2},
        {"OnGameFailed", [] { return EventManager::OnGameFailed.ListenerCount(); }, 2},
        {"OnLevelProceeded", [] { return EventManager::OnLevelProceeded.ListenerCount(); }, 1},
        {"OnLevelRetried", [] { return EventManager::OnLevelRetried.ListenerCount(); }, 2},
        {"OnCurrencyIncreased", [] { return EventManager::OnCurrencyIncreased.ListenerCount(); },
         1},
        {"OnRocketLandedPlanet", [] { return EventManager::OnRocketLandedPlanet.ListenerCount(); },
         1},
    };
    // The test compares differences, not totals, so listeners belonging to other objects do not
    // disturb it.
    std::vector<size_t> before;
    for (const Count& c : counts) before.push_back(c.count());
    engine::Destroy(game);
    engine::Destroy(level);
    // Destruction gets a frame to take effect; game and level must not be used from here on.
    Step(1);
    for (size_t i = 0; i < std::size(counts); ++i)
        EXPECT_EQ(counts[i].count(), before[i] - counts[i].held) << counts[i].event;
    const int succeeded = SaveManager::GetInt(SaveManager::lift_off_success, 1);
    EventManager::OnGameSucceeded.Raise();  // neither manager moves the state or counts the level
    EXPECT_EQ(state(), GameState::Ingame);
    EXPECT_EQ(SaveManager::GetInt(SaveManager::lift_off_success, 1), succeeded);
}

TEST(LevelArithmetic, SceneIndexCyclesThroughTheLevelScenes) {
    // With 5 scenes and no analytics flag, values from 1 cycle through scenes 1 to 4: 5 gives (5 -
    // 1) % 4 + 1 = 1. With the flag and 6 scenes the cycle is 2 to 5: 8 gives (8 - 1) % 4 + 2 = 5.
    // The table's values below 1, and its case with a single scene, give 1.
    struct Case {
        int value, count;
        bool analytics;
        int scene;
    } cases[] = {
        {0, 5, false, 1}, {1, 5, false, 1}, {4, 5, false, 4},  {5, 5, false, 1},
        {8, 5, false, 4}, {9, 5, false, 1}, {0, 6, true, 1},   {1, 6, true, 2},
        {5, 6, true, 2},  {8, 6, true, 5},  {-4, 5, false, 1}, {3, 1, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelManager::SceneIndexFor(c.value, c.count, c.analytics), c.scene)
            << "value " << c.value << " with " << c.count << " scenes";
}

TEST(LevelArithmetic, AttributionOnlyAtMilestones) {
    auto& sink = platform::AnalyticsSink::Instance();
    sink.SetCapture(true);
    sink.ClearCaptured();
    // 9, 11 and 60 send nothing, while 10 to 50 in tens send one token each. The closing 10 sends
    // its token again, so no memory is kept of milestones already reported.
    for (int level : {9, 10, 11, 20, 30, 40, 50, 60, 10}) LevelManager::TrySendAdjustEvent(level);
    std::vector<std::string> tokens;
    for (const auto& e : sink.Captured()) tokens.push_back(e["params"]["token"]);
    EXPECT_EQ(tokens, (std::vector<std::string>{"qa7mwd", "ry2kpb", "tn4zxe", "vb8gjs", "wk3hqf",
                                                "qa7mwd"}));
    // No fixture guards this test, so it switches capture off itself.
    sink.SetCapture(false);
}
