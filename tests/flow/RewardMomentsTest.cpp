// The moment of a reward on the real game: every claim (the success screen's plain and
// multiplied claims through the reward arc, the offline earnings, the VIP box) and a new best
// burst and chime exactly once; the money credited is the rule's amount, saved at the claim,
// whatever the coins and the count-up do after; the balance's count-up carries on into the
// reloaded garage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/economy/ClaimArcController.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LetteredValueText.h"
#include "game/economy/OfflineEarningManager.h"
#include "game/economy/QuitTime.h"
#include "game/economy/RewardBurst.h"
#include "game/economy/VipPopupController.h"
#include "game/flight/ScoreManager.h"
#include "game/flow/SuccessUI.h"
#include "game/rules/MoneyRules.h"
#include "game/services/SettingsBoolElement.h"
#include "platform/AdMediation.h"
#include "platform/Clock.h"
#include "tests/support/GameRun.h"

using Orrinth::Manager::EventManager;

namespace {

const platform::DateTime kRewardNow{2026, 12, 23, 22, 0, 0};

struct RewardMoments : GameRun {
    // `videos`: rewarded videos show and play to their end (else every video is refused).
    void Start(bool videos, std::vector<std::pair<std::string, std::string>> extra = {}) {
        auto& ads = platform::AdMediation::Instance();
        ads.Reset();
        std::string error;
        if (videos) {
            ads.ApplyOption("--ads-key", "test-local", error);
            ads.ApplyOption("--ads-auto", "finish", error);
            ads.ApplyOption("--ads-load-delay", "0.1", error);
            ads.ApplyOption("--ads-duration", "0.2", error);
        }
        platform::Clock::SetNow([] { return kRewardNow; });
        OfflineEarningManager::checkedThisLaunch = false;
        GameAppOptions o;
        o.memoryStore = true;
        o.prefs = std::move(extra);
        GameRun::Start(std::move(o));
    }
    void TearDown() override {
        GameRun::TearDown();
        platform::AdMediation::Instance().Reset();
        platform::Clock::SetNow({});
    }
    void Succeed(int score) {
        InstanceManager::Managers::instance->scoreManager->score = score;
        InstanceManager::Managers::instance->scoreManager->SetMetres(score);
        EventManager::OnGameSucceeded.Raise();
    }
    static LongValue& L(const char* name) { return GameAssets::Instance().Long(name); }
    int64_t Money() const { return L("totalCurrency").Value(); }
    int64_t SavedMoney() { return std::stoll(app->store().GetString("totalCurrency", "0")); }
    float NoThanksDelay() const {
        return GameAssets::Instance().RemoteFloat("remoteNoThanksDelay").value();
    }
};

// Every flake of the running burst lies on the 390x844 screen.
void ExpectFlakesOnScreen(const RewardBurst& burst) {
    for (engine::Image* flake : burst.flakes()) {
        ASSERT_NE(flake, nullptr);
        if (!flake->gameObject()->activeSelf()) continue;
        const engine::Vec3 p = flake->transform()->position();
        EXPECT_GE(p.x, 0.f);
        EXPECT_LE(p.x, static_cast<float>(engine::Screen::width()));
        EXPECT_GE(p.y, 0.f);
        EXPECT_LE(p.y, static_cast<float>(engine::Screen::height()));
    }
}

}  // namespace

// Each claim path, from a fresh game: one burst and one chime, the money of the rule, saved at
// the claim; the burst outlives the garage's reload and is over within its time.
TEST_F(RewardMoments, EachClaimBurstsAndChimesOnceAndPaysTheRuleOnce) {
    struct Case {
        const char* name;
        bool videos;
        std::vector<std::pair<std::string, std::string>> prefs;
        // Brings the game to the claim and returns the money the claim adds by the rules.
        std::function<int64_t(RewardMoments&)> ready;
        std::function<void(RewardMoments&)> claim;
    } cases[] = {
        {"success, no thanks",
         false,
         {},
         [](RewardMoments& t) {
             t.Succeed(300);
             t.StepSeconds(t.NoThanksDelay() + 1.5f);
             return int64_t{0};
         },
         [](RewardMoments& t) { t.Tap("UI/Screens/Success/Arc/NoThanksButton"); }},
        {"success, multiplied by a video",
         true,
         {},
         [](RewardMoments& t) {
             t.Succeed(300);
             t.StepSeconds(1.5f);
             auto* arc = t.eng->Find("UI/Screens/Success/Arc")->GetComponent<ClaimArcController>();
             // The needle held on the centre: x4.
             arc->SetAngle(0);
             arc->PickZone();
             arc->speed = 0;
             const rules::ClaimExtra extra = rules::ComputeClaimExtra(
                 4, L("currencyForLevel").Value(), L("bonusForLevel").Value(),
                 L("diamondForLevel").Value(),
                 GameAssets::Instance().RemoteFloat("remoteDiamondMultiplier").value());
             return extra.money;
         },
         [](RewardMoments& t) {
             t.Tap("UI/Screens/Success/ClaimButton");
             t.StepSeconds(0.5f);  // the video plays to its end
         }},
        {"offline earnings, tripled",
         false,
         {{"add_part_cost", "int:100"},
          {"Date", "string:" + QuitTime::ToText({2026, 12, 23, 18, 0, 0})}},
         [](RewardMoments& t) {
             t.StepSeconds(2.f);
             auto* m = t.eng->Find("UI/Screens/Ingame/OfflineEarningManager")
                           ->GetComponent<OfflineEarningManager>();
             EXPECT_TRUE(m->IsPopupOpen());
             return int64_t{3} * m->giveMoney;
         },
         [](RewardMoments& t) {
             t.eng->Find("UI/Screens/Ingame/OfflineEarningManager")
                 ->GetComponent<OfflineEarningManager>()
                 ->OnRewardedFinished();
         }},
        {"VIP box, all three cards",
         false,
         {{"add_part_cost", "int:50"}},
         [](RewardMoments& t) {
             EventManager::OnVipLootBoxClicked.Raise(nullptr, 2);
             t.StepSeconds(0.5f);
             return int64_t{50};  // the money card pays one part price
         },
         [](RewardMoments& t) {
             t.eng->Find("UI/Screens/Ingame/VipPopup/Card")
                 ->GetComponent<VipPopupController>()
                 ->OnRewardedFinished();
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.videos, c.prefs);
        const int64_t extra = c.ready(*this);
        const int64_t before = Money();
        const int64_t raised = RewardBurst::Raised(), chimes = RewardBurst::Chimes();
        c.claim(*this);
        EXPECT_EQ(RewardBurst::Raised(), raised + 1) << "one burst per claim";
        EXPECT_EQ(RewardBurst::Chimes(), chimes + 1) << "one chime per claim";
        EXPECT_EQ(Money(), before + extra) << "the rule's amount, once";
        EXPECT_EQ(SavedMoney(), Money()) << "saved at the claim, before any animation";
        RewardBurst* burst = RewardBurst::Instance();
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->running());
        ExpectFlakesOnScreen(*burst);
        StepSeconds(0.3f);
        ExpectFlakesOnScreen(*burst);
        StepSeconds(RewardBurst::kSeconds);
        EXPECT_FALSE(burst->running()) << "a burst is short";
        for (engine::Image* flake : burst->flakes())
            EXPECT_FALSE(flake->gameObject()->activeSelf());
        EXPECT_EQ(RewardBurst::Raised(), raised + 1) << "nothing bursts again on its own";
        EXPECT_EQ(Money(), before + extra) << "the animations never pay";
        EXPECT_EQ(SavedMoney(), Money());
        app.reset();
    }
}

// A new best bursts in gold out of the distance once it has counted up, before any claim.
TEST_F(RewardMoments, NewBestBurstsOnceWhenTheDistanceHasCounted) {
    Start(false);
    const int64_t raised = RewardBurst::Raised(), chimes = RewardBurst::Chimes();
    EventManager::OnHighScoreBeat.Raise();
    Succeed(400);
    StepSeconds(0.6f);
    EXPECT_EQ(RewardBurst::Raised(), raised) << "not while the distance counts";
    StepSeconds(1.f);
    EXPECT_EQ(RewardBurst::Raised(), raised + 1);
    EXPECT_EQ(RewardBurst::Chimes(), chimes + 1);
    StepSeconds(2.f);
    EXPECT_EQ(RewardBurst::Raised(), raised + 1);
    // A flight that is no new best has none.
    EventManager::OnLevelRetried.Raise();
    Step(5);
    Succeed(100);
    StepSeconds(3.f);
    EXPECT_EQ(RewardBurst::Raised(), raised + 1);
}

// With the sound off the burst still shows and no chime sounds.
TEST_F(RewardMoments, SoundOffBurstsWithoutAChime) {
    Start(false);
    SettingsBoolElement& sound = SettingsBoolElement::Asset(SettingsElementType::Sound);
    sound.currentValue = false;
    EventManager::OnSettingsToggled.Raise();
    Succeed(300);
    StepSeconds(NoThanksDelay() + 1.5f);
    const int64_t raised = RewardBurst::Raised(), chimes = RewardBurst::Chimes();
    Tap("UI/Screens/Success/Arc/NoThanksButton");
    EXPECT_EQ(RewardBurst::Raised(), raised + 1);
    EXPECT_EQ(RewardBurst::Chimes(), chimes);
    sound.currentValue = true;
    EventManager::OnSettingsToggled.Raise();
    EventManager::OnLevelRetried.Raise();
    Step(5);
    Succeed(300);
    StepSeconds(NoThanksDelay() + 1.5f);
    Tap("UI/Screens/Success/Arc/NoThanksButton");
    EXPECT_EQ(RewardBurst::Chimes(), chimes + 1) << "the sound back on, the chime too";
}

// The multiplied claim's gain counts up on the success screen's balance; the screen closes and
// the garage loads again 0.3 s later, and the garage's balance counts on from where it was.
TEST_F(RewardMoments, ClaimCountUpCarriesOnIntoTheReloadedGarage) {
    Start(false);
    Succeed(300);
    StepSeconds(1.5f);
    const int64_t before = Money();
    auto* top = eng->Find("UI/Screens/Success/Balance")->GetComponent<LetteredValueText>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Shown(), before);
    eng->Find("UI/Screens/Success")
        ->GetComponent<Orrinth::Scripts::UIRoots::SuccessUI>()
        ->ClaimButton(3);
    const int64_t after = Money();
    ASSERT_GT(after, before);
    EXPECT_EQ(SavedMoney(), after);
    StepSeconds(0.2f);
    EXPECT_GT(top->Shown(), before);
    EXPECT_LT(top->Shown(), after) << "still counting when the screen closes";
    StepSeconds(0.2f);  // the garage has loaded again
    engine::GameObject* money = eng->Find("UI/Screens/Ingame/Cockpit/Money");
    ASSERT_NE(money, nullptr);
    auto* garage = money->GetComponent<LetteredValueText>();
    ASSERT_NE(garage, nullptr);
    EXPECT_GT(garage->Shown(), before) << "carries on, not from the start";
    EXPECT_LT(garage->Shown(), after) << "still counting in the garage";
    StepSeconds(0.6f);
    EXPECT_EQ(garage->Shown(), after);
    EXPECT_EQ(Money(), after);
    EXPECT_EQ(SavedMoney(), after);
}
