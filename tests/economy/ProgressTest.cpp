// Offline earnings, the quit-time text, VIP prizes, the player level, the experience bar and
// the high-score line, on the real level scene with the in-memory store and a fixed wall clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/core/TutorialStates.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/DiamondVipItem.h"
#include "game/economy/ExperienceSlider.h"
#include "game/economy/ModuleVipItem.h"
#include "game/economy/MoneyVipItem.h"
#include "game/economy/OfflineEarningManager.h"
#include "game/economy/QuitTime.h"
#include "game/economy/UserLevel.h"
#include "game/economy/VipPopupController.h"
#include "game/flight/HighScoreController.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/PlanetsData.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/rocket/GarageLinks.h"
#include "platform/Clock.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;
using platform::DateTime;

namespace {

// Load runs 90 of these frames, so a scene is already 1.5 seconds old when a test first reads it;
// Step(30) adds half a second.
constexpr float kProgressDt = 1.f / 60;
// Ends in a slash so that a child's name can be appended directly; kVip has none because the card
// itself is looked up as well.
const std::string kOffline = "UI/Screens/Ingame/OfflinePopup/Card/";
const std::string kVip = "UI/Screens/Ingame/VipPopup/Card";
// The 30 seconds do not reach the stored text, which holds whole minutes: this moment is written
// as 12/23/2026 5:07 PM.
const DateTime kNow{2026, 12, 23, 17, 7, 30};

// kNow moved back by whole minutes (within the same day for the cases below).
DateTime MinutesBefore(int minutes) {
    DateTime t = kNow;
    t.second = 0;
    // Counts in minutes since midnight and leaves the date alone: 17:07 is 1027, less 240 gives
    // 787, which is 13:07. An argument above 1027 would make the total negative.
    int total = t.hour * 60 + t.minute - minutes;
    t.hour = total / 60;
    t.minute = total % 60;
    return t;
}

// The store is declared before the harness that refers to it, so it is built first and destroyed
// last. Looping tests call TearDown and SetUp by hand for each case; neither of them clears the
// store itself, so a case has to write or delete the keys it depends on.
struct Progress : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    // An alias of the harness's own list, so clearing it drops what the harness has recorded up to
    // then.
    std::vector<LevelHarness::Raised>& raised = game.raised;

    // The check flag is static and outlives a closed scene. Without the reset, a second boot in
    // the same process would start with the value the first one left.
    void SetUp() override {
        store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
        platform::Clock::SetNow([] { return kNow; });
        OfflineEarningManager::checkedThisLaunch = false;
    }
    // Closes the scene first, while the fixed clock is still installed. Level and experience are
    // static and would leak into the next test if they were not zeroed. In looping tests this also
    // runs before the first Load, when no scene has been booted yet.
    void TearDown() override {
        game.Close();
        platform::Clock::SetNow({});
        UserLevel::level = 0;
        UserLevel::experience = 0;
    }
    // Keys the scene reads while starting must be in the store before this call. The helpers that
    // go through eng must come after it, since eng is null until then.
    void Load() {
        game.Boot({.scene = 1, .frames = 90, .dt = kProgressDt});
        eng = &game.engine();
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) eng->Frame(kProgressDt);
    }
    // Collects the argument text of each raise with this name, oldest first. An event that was not
    // raised gives an empty list, so tests use the size as a raise count.
    std::vector<std::string> Args(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& r : raised)
            if (r.name == name) out.push_back(r.args);
        return out;
    }
    OfflineEarningManager* Offline() {
        engine::GameObject* go = eng->Find("UI/Screens/Ingame/OfflineEarningManager");
        return go ? go->GetComponent<OfflineEarningManager>() : nullptr;
    }
    // A missing object yields a marker with its path, so the comparison fails with a readable
    // message instead of dereferencing null.
    std::string Label(const std::string& path) {
        engine::GameObject* go = eng->Find(path);
        return go ? go->GetComponent<engine::Text>()->text : "<missing " + path + ">";
    }
    // The press and the release each get a frame of their own, so the press is processed before
    // the release arrives. The assertion leaves just this helper when the object is missing; the
    // calling test goes on.
    void Tap(const std::string& path) {
        engine::GameObject* go = eng->Find(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec2 p = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
        eng->input.Feed(true, p);
        Step(1);
        eng->input.Feed(false, p);
        Step(1);
    }
};

}  // namespace

// The cases cover both hours that a twelve-hour clock writes as 12 (0 becomes 12 AM, 12 becomes 12
// PM), the padding of month and day but not of the hour, and a leap day.
TEST(QuitTimeText, RoundTripsTwelveHourClockWithInvariantHalves) {
    struct Case {
        DateTime t;
        const char* text;
    } cases[] = {
        {{2026, 12, 23, 17, 7, 0}, "12/23/2026 5:07 PM"},
        {{2026, 12, 23, 0, 5, 0}, "12/23/2026 12:05 AM"},
        {{2026, 12, 23, 12, 45, 0}, "12/23/2026 12:45 PM"},
        {{2024, 3, 7, 15, 30, 0}, "03/07/2024 3:30 PM"},
        {{2024, 2, 29, 9, 0, 0}, "02/29/2024 9:00 AM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuitTime::ToText(c.t), c.text);
        DateTime back;
        ASSERT_TRUE(QuitTime::TryParse(c.text, back)) << c.text;
        EXPECT_EQ(QuitTime::ToText(back), c.text);
        // Pins the 24-hour value itself: 5:07 PM has to come back as 17, not 5.
        EXPECT_EQ(back.hour, c.t.hour) << c.text;
    }
}

// Apart from the empty and the free text, each string is close to valid: year first, an hour of 17
// without a half, hour 0, month 13, 30 February, a trailing space, a one-digit minute, a
// lower-case half. The February date needs a real calendar check, as day 30 passes a plain 1 to 31
// range.
TEST(QuitTimeText, RejectsTextOutsideTheFormat) {
    for (const char* bad : {"", "garbage", "2026-12-23 17:07", "12/23/2026 17:07",
                            "12/23/2026 0:07 AM", "13/01/2026 1:00 PM", "02/30/2025 1:00 PM",
                            "12/23/2026 5:07 PM ", "12/23/2026 5:7 PM", "12/23/2026 5:07 pm"}) {
        DateTime t;
        EXPECT_FALSE(QuitTime::TryParse(bad, t)) << bad;
    }
}

TEST_F(Progress, OfflinePayFollowsMinutesAwayAndTriplesAfterAFinishedVideo) {
    // Level 1 (factor 1.1: one part price at level 0 up to three at the top), part price 100:
    // 240 minutes pay 110.
    struct Case {
        int minutes;
        bool popup;
        int money;
    } cases[] = {{10, false, 0}, {11, true, 5}, {240, true, 110}, {600, true, 110}};
    // Pay grows linearly up to 240 minutes and then stays: 600 minutes still give 110. Ten minutes
    // would come to 4.58, yet they pay 0 and open no popup, so the offer starts at eleven.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        TearDown();
        SetUp();
        // The list still holds the previous case's raises, which would spoil the counts below.
        raised.clear();
        store.SetInt("add_part_cost", 100);
        store.SetString("Date", QuitTime::ToText(MinutesBefore(c.minutes)));
        Load();
        OfflineEarningManager* m = Offline();
        ASSERT_NE(m, nullptr);
        EXPECT_FLOAT_EQ(m->offlineEarningMultiplier, 1.1f);
        EXPECT_EQ(m->IsPopupOpen(), c.popup);
        EXPECT_EQ(m->giveMoney, c.money);
        // The ten-minute case ends here, as there is no popup to read or tap.
        if (!c.popup) continue;
        // 11 of 240 minutes of 110, rounded: 5.04 -> 5.
        EXPECT_EQ(Label(kOffline + "Money"), std::to_string(c.money) + "$");
        // 11 / 60 is 0.183, shown with two decimals; 600 minutes read 4 hrs because the shown time
        // is capped like the pay.
        EXPECT_EQ(Label(kOffline + "Hours"), c.minutes >= 240 ? "4 hrs" : "0.18 hrs");
        // The facade refuses every video: NotReady, and the popup stays for the single claim.
        Tap(kOffline + "Claim3x");
        EXPECT_EQ(eng->Find(kOffline + "Claim3x")->GetComponent<engine::Animator>()->currentState(),
                  "NotReady");
        EXPECT_TRUE(m->IsPopupOpen());
        EXPECT_TRUE(Args("OnCurrencyIncreased").empty());
        // Calls the finished-video handler directly, standing in for a video that was watched to
        // its end.
        m->OnRewardedFinished();
        ASSERT_EQ(Args("OnCurrencyIncreased").size(), 1u);
        // rfind with position 0 is a prefix test: the arguments must start with the tripled
        // amount, 15 or 330, and whatever follows it is not compared.
        EXPECT_EQ(Args("OnCurrencyIncreased")[0].rfind(std::to_string(3 * c.money), 0), 0u)
            << Args("OnCurrencyIncreased")[0];
        EXPECT_FALSE(m->IsPopupOpen());
        // The stored quit time is left for the next quit to write.
        EXPECT_EQ(store.GetString("Date", ""), QuitTime::ToText(MinutesBefore(c.minutes)));
    }
}

TEST_F(Progress, OfflineMaximumAtTopUpgradeLevelIsThreePartsAndSingleClaimPaysIt) {
    // The upgrade's top level is 20: factor 3, so 4 hours at the fresh part price 18 pay 54;
    // at level 19 the factor is 2.9.
    store.SetInt("offline_earning_index", 20);
    // Six hours away, well past the four-hour cap, so the full amount is due.
    store.SetString("Date", QuitTime::ToText(MinutesBefore(360)));
    Load();
    OfflineEarningManager* m = Offline();
    EXPECT_FLOAT_EQ(m->offlineEarningMultiplier, 3.f);
    EXPECT_EQ(m->giveMoney, 54);
    // The first argument sets the factor: 1 + 19 x 0.1 = 2.9.
    EventManager::OnOfflineEarningUpgraded.Raise(19, 20);
    EXPECT_FLOAT_EQ(m->offlineEarningMultiplier, 2.9f);
    EXPECT_EQ(m->giveMoney, 54);  // the amount offered stays
    Tap(kOffline + "Claim");
    ASSERT_EQ(Args("OnCurrencyIncreased").size(), 1u);
    EXPECT_EQ(Args("OnCurrencyIncreased")[0].rfind("54", 0), 0u);
    EXPECT_EQ(Args("OnCurrencyIncreasedAnimation").size(), 1u);
}

// The second text has the right shape but names a day that does not exist, and the third is valid
// but later than kNow. Replacing the text with the current time gives the next launch a usable
// starting point.
TEST_F(Progress, UnreadableOrFutureQuitTimePaysNothingAndIsReplaced) {
    for (const std::string& stored : {std::string("not a date"), std::string("02/30/2026 1:00 PM"),
                                      QuitTime::ToText({2027, 1, 1, 9, 0, 0})}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        store.DeleteKey("QuitUtc");  // a save written before the UTC quit moment existed
        store.SetString("Date", stored);
        Load();
        EXPECT_FALSE(Offline()->IsPopupOpen());
        EXPECT_EQ(Offline()->giveMoney, 0);
        EXPECT_EQ(store.GetString("Date", ""), QuitTime::ToText(kNow));
    }
}

TEST_F(Progress, FirstStartPaysNothingAndQuitWritesNow) {
    Load();
    EXPECT_FALSE(Offline()->IsPopupOpen());
    // Loading without a stored time does not create one, unlike an unreadable text, which is
    // replaced at load.
    EXPECT_FALSE(store.HasKey("Date"));
    eng->Quit();
    EXPECT_EQ(store.GetString("Date", ""), "12/23/2026 5:07 PM");
}

// The money prize equals the part price, while the diamonds grow in steps: 1 at 18, 2 at 50 and 4
// at 70.
TEST_F(Progress, VipPrizesFollowThePartPriceAndClaimAllPaysEveryKind) {
    struct Case {
        int cost, money, diamonds;
    } cases[] = {{18, 18, 1}, {50, 50, 2}, {70, 70, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        TearDown();
        SetUp();
        raised.clear();
        store.SetInt("add_part_cost", c.cost);
        // Both balances start at zero, so after the claim they equal the prizes exactly.
        store.SetString("totalCurrency", "0");
        store.SetString("totalDiamond", "0");
        Load();
        auto* popup = eng->Find(kVip)->GetComponent<VipPopupController>();
        ASSERT_NE(popup, nullptr);
        // The 2 is the slot of the clicked box; the module card must carry it on as its slotIndex.
        EventManager::OnVipLootBoxClicked.Raise(nullptr, 2);
        Step(30);
        EXPECT_TRUE(popup->IsPopupOpen());
        auto* money = eng->Find(kVip + "/MoneyItem")->GetComponent<MoneyVipItem>();
        auto* diamond = eng->Find(kVip + "/DiamondItem")->GetComponent<DiamondVipItem>();
        auto* module = eng->Find(kVip + "/ModuleItem")->GetComponent<ModuleVipItem>();
        EXPECT_EQ(money->moneyAmount, c.money);
        EXPECT_EQ(diamond->diamondAmount, c.diamonds);
        EXPECT_EQ(Label(kVip + "/MoneyItem/Prize"),
                  "+" + CurrencyManager::GetLetteredCurrency(c.money));
        EXPECT_EQ(Label(kVip + "/ModuleItem/Prize"), "等级 1");
        EXPECT_EQ(module->slotIndex, 2);
        // No video today: NotReady, nothing paid.
        popup->ClickRewarded();
        EXPECT_TRUE(Args("OnAddPartVipLootBox").empty());
        popup->OnRewardedFinished();
        Step(60);
        EXPECT_EQ(CurrencyManager::Instance->Money(), c.money);
        EXPECT_EQ(CurrencyManager::Instance->Diamonds(), c.diamonds);
        ASSERT_EQ(Args("OnAddPartVipLootBox").size(), 1u);
        // One raise for the money and one for the diamonds; the module is reported through
        // OnAddPartVipLootBox instead.
        EXPECT_EQ(Args("OnCurrencyIncreasedAnimation").size(), 2u);
        EXPECT_EQ(Args("OnVipPopupClaimed").size(), 1u);
        EXPECT_FALSE(popup->IsPopupOpen());
    }
}

TEST_F(Progress, VipFreeClaimPaysTheChosenCardOnlyAndASecondTapWarns) {
    store.SetString("totalCurrency", "0");
    Load();
    auto* popup = eng->Find(kVip)->GetComponent<VipPopupController>();
    EventManager::OnVipLootBoxClicked.Raise(nullptr, 1);
    Step(30);
    popup->ClickClaim();  // nothing picked yet: only the warning
    EXPECT_TRUE(Args("OnVipPopupClaimed").empty());
    eng->Find(kVip + "/MoneyItem")->GetComponent<MoneyVipItem>()->OnItemClick();
    popup->ClickClaim();
    popup->ClickClaim();
    EXPECT_EQ(popup->warningText->color.g, 0.f);  // red from the second tap
    Step(60);
    // One prize at the fresh part price of 18; if the second claim had paid again, this would be
    // 36.
    EXPECT_EQ(CurrencyManager::Instance->Money(), 18);
    EXPECT_EQ(Args("OnVipPopupClaimed").size(), 1u);
    EXPECT_TRUE(Args("OnAddPartVipLootBox").empty());
}

// Levels are stored from zero and shown one higher. Each threshold passed raises its own level
// event, even when one call passes several, and the experience event follows once at the end.
TEST_F(Progress, LevelUpsFollowTheThresholdTable) {
    Load();
    EXPECT_EQ(UserLevel::GetLevel() + 1, 1);
    UserLevel::SetExperience(6000);
    EXPECT_EQ(Args("OnUserLevelChanged"), std::vector<std::string>{"1"});
    raised.clear();
    // Puts the stored level back so that the next call climbs from the bottom again; the expected
    // list starts at 1 because of it.
    store.SetInt("UserLevel", 0);
    UserLevel::SetExperience(400000);
    std::vector<std::string> names;
    for (const auto& r : raised)
        if (r.name == "OnUserLevelChanged" || r.name == "OnUserExperienceChanged")
            names.push_back(r.name + " " + r.args);
    EXPECT_EQ(names,
              (std::vector<std::string>{"OnUserLevelChanged 1", "OnUserLevelChanged 2",
                                        "OnUserLevelChanged 3", "OnUserExperienceChanged 400000"}));
    UserLevel::SetExperience(99000000000LL);
    EXPECT_EQ(UserLevel::GetLevel(), 23);
}

TEST_F(Progress, ExperienceBarIsClampedToAFifthAndShowsShortAmounts) {
    Load();
    UserLevel::SetExperience(1000);
    const std::string bar = "UI/Screens/Ingame/Experience/Bar";
    // 1000 / 6000 is 0.167, which the lower limit lifts to 0.2.
    EXPECT_FLOAT_EQ(eng->Find(bar)->GetComponent<engine::Slider>()->value(), 0.2f);
    EXPECT_EQ(Label(bar + "/Exp"), "1.00K");
    EXPECT_EQ(Label(bar + "/Require"), "6.00K");
    EXPECT_EQ(Label("UI/Screens/Ingame/Experience/Level/Text"), "等级 1");
    UserLevel::SetExperience(20000);
    // The bar divides the total experience by the next threshold, not by the distance from the
    // last one: that would be 14000 / 24000, or 0.58.
    EXPECT_FLOAT_EQ(eng->Find(bar)->GetComponent<engine::Slider>()->value(), 20000.f / 30000.f);
    EXPECT_EQ(Label("UI/Screens/Ingame/Experience/Level/Text"), "等级 2");
}

TEST_F(Progress, HighScoreZeroLeavesTheLineAtItsRestingScale) {
    Load();
    engine::GameObject* line = eng->Find("HighScoreLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->transform()->localScale().x, 0.f);
}

TEST_F(Progress, HighScoreLineStandsWhereThisFlightsScoreBeatsTheRecord) {
    store.SetInt("HighScore", 1000);
    Load();
    engine::GameObject* line = eng->Find("HighScoreLine");
    EXPECT_EQ(line->transform()->localScale().x, 1.f);
    // From the home planet a unit of height scores 1: the record stands 1000 units up, which
    // reads 5000 m like the altitude and the planet pointer.
    EXPECT_FLOAT_EQ(line->transform()->position().y, 1000.f);
    EXPECT_EQ(Label("HighScoreLine/Canvas/HighScore"), "最高分 :5000m");
    PlanetManager* planets = InstanceManager::Managers::instance->planetManager;
    RocketController* rc = InstanceManager::Managers::instance->rocketManager->rocketController;
    ASSERT_NE(planets, nullptr);
    ASSERT_NE(rc, nullptr);
    // The scene's data is copied and the copy edited, so the original multipliers stay untouched.
    const PlanetsData* original = planets->planetsData;
    ASSERT_NE(original, nullptr);
    auto data = std::make_unique<PlanetsData>(*original);
    // Guards the indexing below; a shorter list ends the test before the pointer is swapped.
    ASSERT_GE(data->data.size(), 3u);
    data->data[0].moduleImpactMultiplier = 1;
    data->data[1].moduleImpactMultiplier = 2;
    planets->planetsData = data.get();
    store.SetInt("currentPlanet", 1);
    // From planet 1 a unit scores (1 / 2) x (0.5 x 1 + 1) = 0.75: the record falls at 1333.3.
    EXPECT_FLOAT_EQ(rc->ScorePerUnit(), 0.75f);
    EXPECT_FLOAT_EQ(HighScoreController::LineHeight(1000, rc->ScorePerUnit()), 1000 / 0.75f);
    // A rate of zero cannot be divided by, so the height falls back to the score itself.
    EXPECT_FLOAT_EQ(HighScoreController::LineHeight(1000, 0), 1000.f) << "a broken rate: plain";
    // The copy is freed when the test body ends, before TearDown closes the scene, so the pointer
    // has to be put back first. A fatal assertion between the swap and this line would skip that.
    planets->planetsData = original;
}
