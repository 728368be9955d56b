// The placeholder advertisement on the real level scene: the success screen's claim plays a
// rewarded video through the facade, the panel covers the screen with its countdown, skip and
// close buttons, and a video watched to the end pays the multiplier under the needle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/economy/ClaimArcController.h"
#include "game/flight/ScoreManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/services/AdsManager.h"
#include "platform/AdMediation.h"
#include "platform/AnalyticsSink.h"
#include "platform/MemoryPrefsStore.h"
#include "platform/RemoteConfig.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using platform::AdMediation;

namespace {

constexpr float kAdsSceneDt = 1.f / 60;

// The store is declared before the harness, which keeps a reference to it, so it is built first
// and destroyed last. The harness constructor has already bound the save when SetUp runs.
struct AdsScene : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;

    void SetUp() override {
        // Written before the boot, so the game starts as that of a player past the tutorial.
        store.SetInt("TutorialState", 10);
        store.SetInt("is_tutorial_finished", 1);
        AdMediation::Instance().Reset();
        AdMediation::Instance().settings().appKey = "test-key";
        AdMediation::Instance().settings().loadDelay = 0.5;
        // Short for quick tests, and the number the countdown text shows as the video opens.
        AdMediation::Instance().settings().duration = 2;
        platform::AnalyticsSink::Instance().SetCapture(true);
        platform::AnalyticsSink::Instance().ClearCaptured();
        // The boot scene's game manager loads the level and runs the states.
        game.Boot({.scene = 0, .frames = 0, .dt = kAdsSceneDt});
        eng = &game.engine();
        // Time for the boot scene to move on to the level and for the 0.5 s load to finish.
        Step(1.f);
    }
    void TearDown() override {
        game.Close();
        AdMediation::Instance().Reset();
        platform::AnalyticsSink::Instance().SetCapture(false);
        platform::AnalyticsSink::Instance().ClearCaptured();
    }
    void Step(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kAdsSceneDt + 0.5f); i < n; ++i)
            eng->Frame(kAdsSceneDt);
    }
    engine::GameObject* Get(const std::string& path) const {
        engine::GameObject* go = eng->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Down and up are fed on separate frames at the same point, so the game sees a press and then
    // a release, as from a real finger.
    void Tap(const std::string& path) {
        auto* rt = Get(path)->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        const engine::Vec2 c = rt->ScreenRect().center();
        eng->input.Feed(true, c);
        eng->Frame(kAdsSceneDt);
        eng->input.Feed(false, c);
        eng->Frame(kAdsSceneDt);
    }
    // The live total, not the saved one, so a payment shows as soon as it is made.
    int64_t Money() const { return GameAssets::Instance().Long("totalCurrency").Value(); }
};

}  // namespace

// Success credits the plain amount at once, and the claim then pays only the rest. If the flight
// earned 100 and the needle stands at x3, the finished video adds 200 to the 100 already there.
TEST_F(AdsScene, FinishedVideoOnTheSuccessArcPaysTheMultiplier) {
    engine::GameObject* panel = Get("UI/Ads/Placeholder");
    EXPECT_FALSE(panel->activeSelf()) << "hidden while no advertisement plays";
    // Set before success is raised, so that the flight has something to earn; a zero amount would
    // make the payment check meaningless.
    InstanceManager::Managers::instance->scoreManager->score = 500;
    EventManager::OnGameSucceeded.Raise();
    Step(1.5f);
    const int64_t earned = GameAssets::Instance().Long("currencyForLevel").Value() +
                           GameAssets::Instance().Long("bonusForLevel").Value();
    const int64_t credited = Money();
    ASSERT_GT(earned, 0);

    ASSERT_NE(AdsManager::instance, nullptr);
    ASSERT_TRUE(AdsManager::instance->adaptor()->IsRewardedReady());
    Tap("UI/Screens/Success/ClaimButton");
    ASSERT_EQ(AdMediation::Instance().showing(), platform::AdKind::Rewarded);
    auto* arc = Get("UI/Screens/Success/Arc")->GetComponent<ClaimArcController>();
    EXPECT_TRUE(arc->isStopped());
    // Read once the arc has stopped, so it is the same multiplier that the payment uses.
    const int m = arc->multiplier();
    // At x1 the extra payment would be 0, and the check below would pass without any payment.
    ASSERT_GE(m, 2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Get("UI/Ads/Placeholder/Card/Title")->GetComponent<engine::Text>()->text, "广告");
    EXPECT_EQ(Get("UI/Ads/Placeholder/Card/Countdown")->GetComponent<engine::Text>()->text, "2 秒");
    EXPECT_TRUE(Get("UI/Ads/Placeholder/Skip")->activeSelf());
    EXPECT_FALSE(Get("UI/Ads/Placeholder/Close")->activeSelf()) << "close only after the countdown";
    EXPECT_EQ(Money(), credited) << "nothing is paid while the video plays";

    // Just past the 2 s countdown, when skip gives way to close.
    Step(2.1f);
    EXPECT_FALSE(Get("UI/Ads/Placeholder/Skip")->activeSelf());
    ASSERT_TRUE(Get("UI/Ads/Placeholder/Close")->activeSelf());
    Tap("UI/Ads/Placeholder/Close");
    EXPECT_EQ(AdMediation::Instance().showing(), platform::AdKind::None);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Money(), credited + (m - 1) * earned);
    bool watched = false;
    // Searches the events instead of comparing the list, because the boot and the flight may send
    // others.
    for (const auto& e : platform::AnalyticsSink::Instance().Captured())
        watched |= e["event"] == "watch_rewarded" && e["client"] == "analytics_events";
    EXPECT_TRUE(watched);
}

// Same path, but the video is left early, so the multiplier must not be applied.
TEST_F(AdsScene, SkippedVideoPaysThePlainAmountOnly) {
    InstanceManager::Managers::instance->scoreManager->score = 500;
    EventManager::OnGameSucceeded.Raise();
    Step(1.5f);
    const int64_t credited = Money();
    Tap("UI/Screens/Success/ClaimButton");
    ASSERT_EQ(AdMediation::Instance().showing(), platform::AdKind::Rewarded);
    // Still inside the countdown, while the skip button is up.
    Step(0.5f);
    Tap("UI/Ads/Placeholder/Skip");
    EXPECT_EQ(AdMediation::Instance().showing(), platform::AdKind::None);
    EXPECT_EQ(Money(), credited) << "a skipped video claims x1: the amount already credited";
}
