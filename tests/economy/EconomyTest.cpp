// Money, diamonds and the cockpit on the real level scene: the lettered amounts, the flight
// earnings (first-flight minimum, landing doubling), the buy price, the free-part refusal,
// lift-off, the mount glows for a grabbed part and the flow events that clear the earnings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/content/EconomyContent.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/core/TutorialStates.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/economy/LetteredValueText.h"
#include "game/flight/HighlightController.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/garage/CockpitManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/HighlightManager.h"
#include "game/garage/InputManager.h"
#include "game/rocket/BoosterController.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/ModuleHighlight.h"
#include "game/rules/UpgradePrice.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/platform/TempDir.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

namespace {

// Runs the economy on the booted level scene and checks it from both ends: the amounts held by
// CurrencyManager and GameAssets, and the labels, buttons and glows on screen. A test writes the
// prefs it needs, calls Load, then raises flow events or taps buttons and steps frames so the
// scene can react. The order matters, because prefs are meant to be in place before the boot, and
// Load forces the Ingame state and empties the list of raised events. The tests without the
// fixture check pure functions and parsed content.
constexpr float kEconomyDt = 1.f / 60;
const std::string kCockpit = "UI/Screens/Ingame/Cockpit/";

// The store is declared before the harness that is built on it, so it is constructed first and
// destroyed last.
struct Economy : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    std::vector<LevelHarness::Raised>& raised = game.raised;

    void SetUp() override {
        // A player past the tutorial with an empty purse: the economy on its own.
        store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
        // An explicit zero lets the tests compare the purse with absolute amounts, such as 55
        // after the first flight.
        store.SetString("totalCurrency", "0");
    }
    // Kept apart from SetUp so that a test can add its own prefs, for example FirstLoad or
    // MergeLevel, before the scene comes up.
    void Load() {
        game.Boot({.scene = 1, .frames = 30, .dt = kEconomyDt});
        eng = &game.engine();
        // Income is added to the flight's amount only in Ingame, so the state is set here rather
        // than left to the boot.
        GameAssets::Instance().gameState.state = GameState::Ingame;
        raised.clear();  // from here on
    }
    // Counts events raised since Load or the last clear, matching the name exactly.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& r : raised) n += r.name == name;
        return n;
    }
    // One frame is 1/60 s, so Step(60) stands for one second of play.
    void Step(int n) {
        for (int i = 0; i < n; ++i) eng->Frame(kEconomyDt);
    }
    CurrencyManager& Currency() { return *CurrencyManager::Instance; }
    LongValue& Long(const char* name) { return GameAssets::Instance().Long(name); }
    // Press and release are fed in separate frames, so the scene sees the button go down and then
    // up at the centre of the object. A missing object fails the test, but the ASSERT leaves only
    // this helper and the caller carries on.
    void Tap(const std::string& path) {
        engine::GameObject* go = eng->Find(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec2 p = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
        eng->input.Feed(true, p);
        Step(1);
        eng->input.Feed(false, p);
        Step(1);
    }
    // Writes the score directly, so a test can end a flight at any distance without flying it.
    void SetScore(int score) { InstanceManager::Managers::instance->scoreManager->score = score; }
};

}  // namespace

TEST(LetteredCurrency, GroupsOfThreeDigitsAreTruncatedNeverRounded) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1.00K"},
                 {1234, "1.23K"},
                 {1999, "1.99K"},
                 {12345, "12.34K"},
                 {123456, "123.45K"},
                 {1234567, "1.23M"},
                 {9876543210, "9.87B"},
                 {1234567890123, "1.23T"},
                 {999999999999999999, "999.99Q"},
                 {1000000000000000000, "1000.00Q"},
                 {INT64_MAX, "9223.37Q"},
                 {-1, "-1"},
                 {-99, "-99"},
                 {-100, "-100"},
                 {-999, "-999"},
                 {-1000, "-1.00K"},
                 {-999999, "-999.99K"},
                 {-1000000000000000000, "-1000.00Q"},
                 {INT64_MIN, "-9223.37Q"}};
    // The cases sit on both sides of each change of unit. 1999 is 1.999 thousand and shows 1.99K,
    // because the third decimal is cut off. INT64_MIN has a case of its own because its negation
    // does not fit in int64_t, so an amount cannot simply be negated and formatted as positive.
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyManager::GetLetteredCurrency(c.value), c.text) << c.value;
    // Every amount has a text: one value of every length, both signs.
    for (int64_t v = 1; v > 0 && v < INT64_MAX / 10; v *= 10)
        for (int64_t a : {v, v * 10 - 1, -v, -(v * 10 - 1)})
            EXPECT_FALSE(CurrencyManager::GetLetteredCurrency(a).empty()) << a;
}

TEST(CoinFlight, IconCountFollowsTheAmount) {
    struct Case {
        int64_t amount;
        int icons;
    } cases[] = {{0, 10}, {499, 10}, {500, 20}, {510, 20}, {999, 40}, {1000, 25}, {1 << 30, 25}};
    // The count does not rise steadily with the amount: 999 gives 40 icons, while 1000 and 1 << 30
    // both give 25. Cases on either side of 500 and 1000 pin those steps.
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyManager::CoinIconCount(c.amount), c.icons) << c.amount;
}

TEST(EconomyContent, ImpactsCoverEveryLevelAndEarningsGrowWithScore) {
    const EconomyData& d = EconomyData::Shared();
    // An ASSERT rather than an EXPECT, because the next line indexes the table.
    ASSERT_EQ(d.ModuleLevelImpacts().size(), 24u);
    EXPECT_EQ(d.ModuleLevelImpacts()[0], 0.f);
    // Starting below zero allows a score of 0 to pay nothing. From then on each higher score must
    // pay strictly more than the one before.
    float last = -1;
    for (float score : {0.f, 50.f, 100.f, 300.f, 600.f, 1500.f, 5000.f, 20000.f}) {
        const float money = d.DollarCurve().Evaluate(score);
        EXPECT_GT(money, last) << score;
        last = money;
    }
    // A damaged table keeps the built-in values instead of an empty or a partial one.
    platform::test::LogCapture log;
    for (const char* bad : {"[1]", "[0, -2]", "[0, \"far\"]", "{}"}) {
        const EconomyData broken =
            EconomyData::Parse(std::string(R"({"moduleLevelImpacts":)") + bad + "}", "test");
        EXPECT_EQ(broken.ModuleLevelImpacts(), d.ModuleLevelImpacts()) << bad;
    }
    // One capture spans the whole loop, so four damaged tables add up to four warnings.
    EXPECT_EQ(log.Count(engine::LogLevel::Warn, "moduleLevelImpacts is damaged"), 4);
}

TEST(EconomyContent, ImpactsShorterThanThePartLevelsCarryTheLastValueUp) {
    EconomyData d = EconomyData::Parse(R"({"moduleLevelImpacts":[0, 10, 20]})", "test");
    ASSERT_EQ(d.ModuleLevelImpacts().size(), 3u) << "a table from level 0 up is taken as it is";
    platform::test::LogCapture log;
    // The table holds entries 0, 1 and 2, so a highest part level of 2 needs nothing added. This
    // call must come before the one with 4, because the same capture is expected to hold no
    // warning yet.
    d.CoverLevels(2, "test");
    EXPECT_EQ(log.Count(engine::LogLevel::Warn, "moduleLevelImpacts"), 0) << "0..2 are covered";
    // Levels 3 and 4 have no entry and take the last value, which turns 0, 10, 20 into 0, 10, 20,
    // 20, 20.
    d.CoverLevels(4, "test");
    EXPECT_EQ(log.Count(engine::LogLevel::Warn, "covers part levels 0..2, the parts go up to 4"),
              1);
    EXPECT_EQ(d.ModuleLevelImpacts(), (std::vector<float>{0, 10, 20, 20, 20}));
}

TEST_F(Economy, FirstFlightGrantsAtLeastFiftyFiveThenNoFloor) {
    Load();
    // With a score of 0 the first-flight minimum decides the pay: 50 for the flight and a tenth of
    // it, 5, as bonus, together 55.
    SetScore(0);
    EventManager::OnGameSucceeded.Raise();
    EXPECT_EQ(Long("currencyForLevel").Value(), 50);
    EXPECT_EQ(Long("bonusForLevel").Value(), 5);
    EXPECT_EQ(Currency().Money(), 55);
    // FirstLoad at 2 marks the first flight as paid. Other tests store this value themselves to
    // get flights without the minimum.
    EXPECT_EQ(store.GetInt("FirstLoad", 0), 2);

    SetScore(300);
    const float r = EconomyData::Shared().DollarCurve().Evaluate(300);
    const int64_t level = static_cast<int64_t>(std::floor(r));
    // The flight's money is rounded down and its bonus up: a level amount of 101 gives a bonus of
    // 11. The product stays in float so that rounding up starts from a single-precision value here
    // as well.
    const int64_t bonus = static_cast<int64_t>(std::ceil(static_cast<float>(level) * 0.1f));
    EventManager::OnGameSucceeded.Raise();
    EXPECT_EQ(Long("currencyForLevel").Value(), level);
    // The 55 from the first flight is still in the purse, so the second payment is added to it.
    EXPECT_EQ(Currency().Money(), 55 + level + bonus);
    EXPECT_GT(level, 0) << "a flight of 300 m pays money";
}

TEST_F(Economy, LandingDoublesMoneyAndQuadruplesDiamondsUntilTheNextStart) {
    // Stored before Load so that the first-flight minimum cannot stand in for the amount taken
    // from the curve.
    store.SetInt("FirstLoad", 2);
    Load();
    SetScore(1500);
    const EconomyData& d = EconomyData::Shared();
    // The diamond curve gives a share of the flight's money, not a number of diamonds, which is
    // why it is multiplied by the money below.
    const float r = d.DollarCurve().Evaluate(1500), q = d.DiamondCurve().Evaluate(1500);
    EventManager::OnRocketLandedPlanet.Raise(nullptr, 1);
    // The doubling comes before the rounding. With a curve value of 10.6 the pay is 21, whereas
    // doubling the rounded amount would give 20.
    const int64_t doubled = static_cast<int64_t>(std::floor(r * 2));
    EXPECT_EQ(Long("currencyForLevel").Value(), doubled);
    // Diamonds grow fourfold because the share is taken from money that is already doubled, and
    // the result is doubled once more. It is then rounded to the nearest whole number, not down.
    EXPECT_EQ(Long("diamondForLevel").Value(),
              static_cast<int64_t>(std::nearbyint(2 * (q * static_cast<float>(doubled)))));
    // A new start ends the doubling, so the same score of 1500 pays the plain amount again.
    EventManager::OnGameStarted.Raise();
    EventManager::OnGameSucceeded.Raise();
    EXPECT_EQ(Long("currencyForLevel").Value(), static_cast<int64_t>(std::floor(r)));
}

TEST_F(Economy, MultiplyLastEarningsPaysTheFlightAgain) {
    store.SetInt("FirstLoad", 2);
    Load();
    SetScore(1500);
    EventManager::OnGameSucceeded.Raise();
    const int64_t a = Long("currencyForLevel").Value() + Long("bonusForLevel").Value();
    const int64_t d = Long("diamondForLevel").Value();
    // Without any diamonds the later check on them would hold even if nothing were paid.
    ASSERT_GT(d, 0);
    // Leaving Ingame before the extra payment keeps it out of the flight's own amounts, which the
    // last check compares with the sum saved above.
    GameAssets::Instance().gameState.state = GameState::Success;
    const int64_t money = Currency().Money(), diamonds = Currency().Diamonds();
    // The flight has already been paid once, so a factor pays only the part above one: 1 adds
    // nothing and 3 adds two more times the amount.
    Currency().MultiplyLastEarnings(1);
    EXPECT_EQ(Currency().Money(), money);
    Currency().MultiplyLastEarnings(3);
    EXPECT_EQ(Currency().Money(), money + 2 * a);
    EXPECT_EQ(Currency().Diamonds(), diamonds + 2 * d);
    EXPECT_EQ(Long("currencyForLevel").Value() + Long("bonusForLevel").Value(), a)
        << "outside Ingame the extra money is not the flight's";
}

TEST_F(Economy, IncreaseCountsForTheFlightOnlyInIngame) {
    Load();
    Currency().IncreaseCurrency(40, false);
    EXPECT_EQ(Long("currencyForLevel").Value(), 40);
    // Outside Ingame the purse still grows, from 40 to 80, but the flight's amount stays at 40.
    GameAssets::Instance().gameState.state = GameState::Fail;
    Currency().IncreaseCurrency(40, false);
    EXPECT_EQ(Long("currencyForLevel").Value(), 40);
    EXPECT_EQ(Currency().Money(), 80);
    Currency().ResetCurrencyForLevel();
    EXPECT_EQ(Long("currencyForLevel").Value(), 0);
}

TEST_F(Economy, BuyButtonShowsAndFollowsThePriceSequence) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    Load();
    auto* cost = eng->Find(kCockpit + "BuyButton/Cost")->GetComponent<engine::Text>();
    // The first price stands apart from the curve of the later ones: index 1 in index x index x 26
    // - 64 would give -38, while the label shows 18.
    EXPECT_EQ(cost->text, "18");
    auto* buy = eng->Find(kCockpit + "BuyButton")->GetComponent<engine::Button>();
    // Gives the button some frames to follow the purse before its state is read. The same wait
    // follows the payment below.
    Step(10);
    EXPECT_FALSE(buy->interactable()) << "no money, no purchase";
    Currency().IncreaseCurrency(1000, false);
    Step(10);
    EXPECT_TRUE(buy->interactable());
    Tap(kCockpit + "BuyButton");
    EXPECT_EQ(Currency().Money(), 1000 - 18);
    // The purchase moves the index from 1 to 2, and the label goes to the price for index 2: 4 x
    // 26 - 64 = 40. After the next purchase it shows 9 x 26 - 64 = 170.
    EXPECT_EQ(store.GetInt("add_part_index", 0), 2);
    EXPECT_EQ(cost->text, "40");
    Tap(kCockpit + "BuyButton");
    EXPECT_EQ(Currency().Money(), 1000 - 18 - 40);
    EXPECT_EQ(cost->text, "170");
}

TEST(CockpitPrice, PriceIsComputedInSixtyFourBitsAndClamped) {
    struct Case {
        int index;
        int price;
    } cases[] = {{2, 40},  // the shipped curve: index x index x 26 - 64
                 {3, 170},
                 {4, 352},
                 {5, 586},
                 {9088, 2147385280},
                 {9089, 2147483647},
                 {100000, 2147483647},
                 {2147483647, 2147483647}};
    // Installs the shipped prices as the shared data, so the expected numbers do not depend on
    // what was set before. Index 9088 gives 2147385280, which still fits in an int. Index 9089
    // would give 2147857882 and is held at 2147483647.
    EconomyData::SetShared(EconomyContent::Load(ORBIT_CONTENT_DIR));
    for (const Case& c : cases)
        EXPECT_EQ(rules::PriceAt(EconomyData::Shared().PartPrice(), c.index), c.price) << c.index;
}

TEST_F(Economy, FreePartRefusedFiresNotReadyAndGivesNothing) {
    Load();
    auto* anim = eng->Find(kCockpit + "FreePartButton")->GetComponent<engine::Animator>();
    Tap(kCockpit + "FreePartButton");
    EXPECT_EQ(anim->currentState(), "NotReady");
    EXPECT_EQ(Count("OnAddPartRewarded"), 0);
    // The default of 1 covers a key that was never written, so the check holds as long as the
    // refused offer has not moved the price index.
    EXPECT_EQ(store.GetInt("add_part_index", 1), 1);
    EXPECT_EQ(Currency().Money(), 0);
}

TEST_F(Economy, FreePartOfferShowsTheLevelAboveSpawnLevelAndChangesEveryTenSeconds) {
    // The offer is one level above the spawn level, so 5 here leads to level 6 in both the label
    // and the icon's path.
    store.SetInt("ModuleSpawnLevel", 5);
    Load();
    auto* level = eng->Find(kCockpit + "FreePartButton/Level")->GetComponent<engine::Text>();
    EXPECT_EQ(level->text, "等级 6");
    CockpitManager* c = CockpitManager::Instance;
    EXPECT_NE(c->rwModuleIcon->sprite.find("/6"), std::string::npos) << c->rwModuleIcon->sprite;
    const float start = c->_timer;
    // 120 frames are two seconds, and the timer counts down by that much.
    Step(120);
    EXPECT_NEAR(c->_timer, start - 2.f, 0.05f);
    // The ring shows the share of the ten seconds still left: 8 seconds left fill it to 0.8.
    EXPECT_NEAR(c->timerImage->fillAmount(), c->_timer / 10.f, 1e-4f);
    // Rounds the remaining time up to whole frames and adds one, so the timer is sure to pass
    // zero. With 7.5 s left that is 451 frames, after which the new countdown has only just begun
    // and still reads above 9.9.
    Step(static_cast<int>(std::ceil(c->_timer * 60)) + 1);
    EXPECT_GT(c->_timer, 9.9f) << "a new offer once the 10 s ran out";
}

TEST_F(Economy, LiftOffButtonRaisesLiftOffAndShrinksThePanel) {
    Load();
    Tap(kCockpit + "LiftOffButton");
    EXPECT_EQ(Count("OnLiftOff"), 1);
    // A third of a second is enough for the panel to shrink, and the scale is expected to have
    // reached zero by then.
    Step(20);
    EXPECT_NEAR(eng->Find("UI/Screens/Ingame/Cockpit")->transform()->localScale().x, 0.f, 1e-4f);
}

TEST_F(Economy, GrabbedBoosterLightsTheMountsItImproves) {
    // Stored before Load, and no lower than the level of the part grabbed below.
    store.SetInt("MergeLevel", 4);
    Load();
    RocketController* rc = InstanceManager::Managers::instance->rocketManager->rocketController;
    ASSERT_NE(rc, nullptr);
    std::vector<ModuleHighlight*> glows = rc->highlightController->Boosters();
    ASSERT_GE(glows.size(), 3u);
    // Against a grabbed booster of level 4, the mounts at 0 and 3 would improve and light up,
    // while the one at 5 would not.
    const int levels[] = {0, 3, 5};
    for (size_t i = 0; i < 3; ++i) glows[i]->part->SetLevel(levels[i]);
    // The remaining mounts get level 5 too, so no glow depends on the levels the scene started
    // with.
    for (size_t i = 3; i < glows.size(); ++i) glows[i]->part->SetLevel(5);
    // A free-standing part on the stack is enough, since the event takes a pointer to it. It stays
    // alive until after the release event has been raised.
    BoosterController grabbed;
    grabbed.rocketPartType = RocketPartType::Booster;
    grabbed.SetLevel(4);
    EventManager::OnRocketPartGrabbed.Raise(&grabbed);
    EXPECT_TRUE(glows[0]->IsShown());
    EXPECT_TRUE(glows[1]->IsShown());
    EXPECT_FALSE(glows[2]->IsShown());
    // Only mounts for the same kind of part react, so a booster leaves the fuel tank dark.
    EXPECT_FALSE(rc->highlightController->FuelTank()->IsShown());
    EventManager::OnReleased.Raise();
    for (ModuleHighlight* g : glows) EXPECT_FALSE(g->IsShown());

    // A heat shield below the mounted one lights nothing.
    rc->highlightController->RocketHead()->part->SetLevel(3);
    BoosterController shield;
    shield.rocketPartType = RocketPartType::HeatShield;
    shield.SetLevel(2);
    // The shield is matched with the rocket's head, where level 2 is no gain over the mounted
    // level 3.
    EventManager::OnRocketPartGrabbed.Raise(&shield);
    EXPECT_FALSE(rc->highlightController->RocketHead()->IsShown());
}

TEST_F(Economy, WhenEveryPartIsAtTheCapBuyingTakesNoMoneyAndExplains) {
    // The cap is 1, and the lines below bring every mount up to it, so no new part could improve
    // the rocket.
    store.SetInt("MergeLevel", 1);
    Load();
    RocketController* rc = InstanceManager::Managers::instance->rocketManager->rocketController;
    for (ModuleHighlight* g : rc->highlightController->Boosters()) g->part->SetLevel(1);
    rc->highlightController->RocketHead()->part->SetLevel(1);
    rc->highlightController->FuelTank()->part->SetLevel(1);
    // 500 is well above the opening price of 18, so the refusal cannot come from a lack of money.
    Currency().IncreaseCurrency(500, false);
    CockpitManager::Instance->AddPart();
    EXPECT_EQ(Currency().Money(), 500);
    EXPECT_EQ(Count("OnAddPart"), 0);
    std::vector<std::string> messages;
    for (const auto& r : raised)
        if (r.name == "OnMessageSent") messages.push_back(r.args);
    // Exactly one message is expected, and the ASSERT also guards the access to the first element
    // that follows.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("到达新星球"), std::string::npos) << messages[0];
}

TEST_F(Economy, RetryAndProceedClearTheFlightsAmounts) {
    Load();
    EventManager::OnGameSucceeded.Raise();
    // Makes sure there is an amount to clear, as the zero checks below would otherwise prove
    // nothing.
    EXPECT_GT(Long("currencyForLevel").Value(), 0);
    Currency().ClaimCurrencyForLevel(false);
    EXPECT_EQ(Long("currencyForLevel").Value(), 0);
    EXPECT_EQ(Long("bonusForLevel").Value(), 0);
    EXPECT_EQ(Currency().Money(), 55) << "claiming adds nothing: the flight was paid at its end";
}

// A gain counts up on the balance: the label passes through the amounts between and lands on
// the new balance in under a second; a payment shows at once.
TEST_F(Economy, BalanceLabelCountsUpToAGainAndDropsAtOnceForAPayment) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
    Load();
    engine::GameObject* money = eng->Find(kCockpit + "Money");
    ASSERT_NE(money, nullptr);
    auto* label = money->GetComponent<LetteredValueText>();
    ASSERT_NE(label, nullptr);
    const int64_t start = Currency().Money();
    Currency().IncreaseCurrency(900, false);
    // Six frames are 0.1 s, so the label must lie strictly between the old balance and the new
    // one.
    Step(6);
    EXPECT_GT(label->Shown(), start);
    EXPECT_LT(label->Shown(), start + 900) << "still counting a tenth of a second in";
    Step(60);
    EXPECT_EQ(label->Shown(), start + 900);
    EXPECT_EQ(label->text->text, CurrencyManager::GetLetteredCurrency(start + 900));
    // No frame is stepped after the payment, so the label has to drop within the call itself: 900
    // - 500 leaves 400 above the start.
    Currency().DecreaseCurrency(500);
    EXPECT_EQ(label->Shown(), start + 400);
}

// Money paid out in the garage (a sold part, the VIP box, offline earnings) flies to the balance
// as coins on the in-game screen.
TEST_F(Economy, GaragePaymentsFlyCoinsToTheBalance) {
    Load();
    CurrencyManager& c = Currency();
    ASSERT_NE(c.UIRoot, nullptr) << "the coin flight has no canvas";
    ASSERT_NE(c.totalMoneyRectTransform, nullptr) << "the coin flight has no target";
    // The canvas has children of its own, so the coins are counted as the difference from this
    // number.
    const int before = c.UIRoot->transform()->childCount();
    EventManager::OnCurrencyIncreasedAnimation.Raise(300, engine::Vec3(200, 400, 0), true);
    Step(2);
    EXPECT_EQ(c.UIRoot->transform()->childCount(), before + CurrencyManager::CoinIconCount(300));
    // A second and a half covers the whole flight, and the number of children must return to where
    // it began.
    Step(90);
    EXPECT_EQ(c.UIRoot->transform()->childCount(), before) << "the coins are gone once they land";
}
