// The three diamond upgrades and their popup on the real level scene: prices and factors level
// by level, what each upgrade changes (flight earnings, the level of spawned parts, the offline
// rate event), refusals, the popup and its garage button driven by taps, the badge, the free
// diamonds refused, and the generic coin-priced upgrade element.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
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
#include "game/economy/ElementUpgradeController.h"
#include "game/economy/IncomeUpgrade.h"
#include "game/economy/ModuleBaseLevelUpgrade.h"
#include "game/economy/OfflineEarningUpgrade.h"
#include "game/economy/UpgradeElement.h"
#include "game/economy/UpgradePanelController.h"
#include "game/flight/ScoreManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/ModuleDataSO.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

namespace {

// Boots the level scene over an in-memory save and checks the diamond upgrades from the outside. A
// fixture test writes the save it needs, calls Load(), then acts through taps, direct OnClick
// calls or raised events. Results are read back from places that have to agree: the save keys, the
// live values in GameAssets, the recorded events, and the texts and scales in the scene. Load()
// has to come before the helpers that use eng, which is null until then. The price test needs no
// scene and works on the shared economy data alone.
constexpr float kUpgradesDt = 1.f / 60;
const std::string kUpgrades = "UI/Screens/Ingame/Upgrades/";
const std::string kPopup = kUpgrades + "Popup/";

struct Upgrades : ::testing::Test {
    platform::MemoryPrefsStore store;
    // Built from store, so store has to be declared first; raised below is a reference into game
    // and has to follow it.
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    std::vector<LevelHarness::Raised>& raised = game.raised;

    void SetUp() override {
        // A player past the first planet with the tutorial done: the garage button is shown.
        store.SetInt("currentPlanet", 1);
        store.SetInt("targetPlanet", 2);
        store.SetInt("TutorialState", static_cast<int>(TutorialStates::Finished));
        store.SetInt("FirstLoad", 2);
    }
    // Boots scene 1 for 30 frames, half a second, then switches to the garage by hand. The state
    // is written before the event is raised, so a listener that reads gameState finds the same
    // value as the event's argument. Clearing raised last drops what the boot and this switch
    // recorded, so Count() starts at zero for the test's own actions.
    void Load() {
        game.Boot({.scene = 1, .frames = 30, .dt = kUpgradesDt});
        eng = &game.engine();
        // The garage: the in-game screen shows, the result screens hide.
        GameAssets::Instance().gameState.state = GameState::Ingame;
        EventManager::OnGameStateChanged.Raise(GameState::Ingame);
        raised.clear();  // from here on
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) eng->Frame(kUpgradesDt);
    }
    // Empty args match a raise with whatever arguments, so this can't ask for raises without
    // arguments alone.
    int Count(const std::string& name, const std::string& args = "") const {
        int n = 0;
        for (const auto& r : raised) n += r.name == name && (args.empty() || r.args == args);
        return n;
    }
    // A missing object fails the test but doesn't stop it, since a gtest ASSERT can't be used in a
    // function that returns a value. The caller gets null, which Text() turns into an empty
    // string.
    engine::GameObject* Find(const std::string& path) const {
        engine::GameObject* go = eng->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Feeds press and release in separate frames at the centre of the object's screen rectangle,
    // taken once before the press. The ASSERT leaves just this helper: the calling test runs on
    // after a missing path.
    void Tap(const std::string& path) {
        engine::GameObject* go = eng->Find(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec2 p = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
        eng->input.Feed(true, p);
        Step(1);
        eng->input.Feed(false, p);
        Step(1);
    }
    // The 20 frames give the opening animation time to end before a test taps inside the popup.
    void OpenPopup() {
        Tap(kUpgrades + "OpenButton");
        Step(20);
        ASSERT_TRUE(Panel().IsOpen());
    }
    std::string Text(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go ? go->GetComponent<engine::Text>()->text : "";
    }
    bool Interactable(const std::string& row) const {
        return Find(kPopup + row + "/BuyButton")->GetComponent<engine::Button>()->interactable();
    }
    // The upgrade component sits on the same BuyButton object as the Button, so calling its
    // OnClick() skips the button and its interactable flag.
    template <class U>
    U& Upgrade(const std::string& row) const {
        return *Find(kPopup + row + "/BuyButton")->GetComponent<U>();
    }
    UpgradePanelController& Panel() const {
        return *Find(kUpgrades.substr(0, kUpgrades.size() - 1))
                    ->GetComponent<UpgradePanelController>();
    }
    LongValue& Diamonds() { return GameAssets::Instance().Long("totalDiamond"); }
    float Scale(const std::string& path) const { return Find(path)->transform()->localScale().x; }
};

}  // namespace

// From level 2 the income column fits 10 * n * n + 20 and the module column 500 * n * n; the
// offline column fits 5 * n * n + 15 from level 1. At level 20 that gives 4020, 200000 and 2015.
// Level 1 is 20 for income and 1000 for the module.
TEST(UpgradePrices, FollowEachUpgradesShippedCurveAndStayWithinInt) {
    struct Case {
        int level, income, offline, module;
    } cases[] = {{1, 20, 20, 1000},  // the shipped prices climb without a jump from level 1
                 {2, 60, 35, 2000},
                 {3, 110, 60, 4500},
                 {4, 180, 95, 8000},
                 {20, 4020, 2015, 200000}};
    // No scene is booted here, so the test installs the shared data itself before the first
    // PriceFor call.
    EconomyData::SetShared(EconomyContent::Load(ORBIT_CONTENT_DIR));
    for (const Case& c : cases) {
        EXPECT_EQ(IncomeUpgrade::PriceFor(c.level), c.income) << c.level;
        EXPECT_EQ(OfflineEarningUpgrade::PriceFor(c.level), c.offline) << c.level;
        EXPECT_EQ(ModuleBaseLevelUpgrade::PriceFor(c.level), c.module) << c.level;
    }
    // Income has no ceiling: far levels reach the int maximum instead of overflowing.
    EXPECT_EQ(IncomeUpgrade::PriceFor(100000), INT_MAX);
    // By the income curve level 100000 would already cost about 100 billion, far past int; the
    // largest level checks that the calculation also holds at the end of the input range.
    EXPECT_EQ(IncomeUpgrade::PriceFor(INT_MAX), INT_MAX);
    EXPECT_EQ(ModuleBaseLevelUpgrade::PriceFor(INT_MAX), INT_MAX);
    EXPECT_EQ(UpgradeBase::FormatN1(9.f), "9.0");
    EXPECT_EQ(UpgradeBase::FormatN1(1234567.5f), "1,234,567.5");
    EXPECT_EQ(UpgradeBase::Shortest(20 * 2.7f), "54");
}

// The infos show the current factor and the next: income grows by 1.5 a level, 1.5 then 3.0, and
// offline earnings by 2.7, 2.7 then 5.4. Opening the popup recomputes the free amount, from 50 to
// 20, and saves it under rewarded_income_cost.
TEST_F(Upgrades, FreshSaveShowsDefaultPricesAndFreeDiamondsFiftyUntilOpened) {
    Load();
    EXPECT_EQ(Text(kPopup + "Income/BuyButton/CostPanel/Cost"), "20");
    EXPECT_EQ(Text(kPopup + "OfflineEarning/BuyButton/CostPanel/Cost"), "20");
    EXPECT_EQ(Text(kPopup + "ModuleBaseLevel/BuyButton/CostPanel/Cost"), "1.00K");
    EXPECT_EQ(Text(kPopup + "Income/Level"), "等级 1");
    EXPECT_EQ(Text(kPopup + "Income/Info"), "x1.5 <color=black>></color> 3.0");
    EXPECT_EQ(Text(kPopup + "OfflineEarning/Info"),
              "2.7 <color=black>></color> 5.4\n<size=75%>/分钟</size>");
    EXPECT_EQ(Text(kPopup + "ModuleBaseLevel/Info"), "等级 1 <color=black>></color> 2");
    EXPECT_FALSE(Interactable("Income")) << "no diamonds yet";
    EXPECT_EQ(Text(kPopup + "FreeDiamondsButton/Amount"), "+50");
    OpenPopup();
    EXPECT_EQ(Text(kPopup + "FreeDiamondsButton/Amount"), "+20");
    EXPECT_EQ(store.GetInt("rewarded_income_cost", 0), 20);
}

TEST_F(Upgrades, IncomeLevelsRaiseTheFactorThatMultipliesFlightEarnings) {
    Load();
    // Exactly the prices of three purchases, 190, so the balance ends at 0 and the fourth price of
    // 180 can't be paid.
    Diamonds().SetValue(20 + 60 + 110);
    OpenPopup();
    const std::string buy = kPopup + "Income/BuyButton";
    const int64_t costs[] = {20, 60, 110};
    const float factors[] = {3.f, 4.5f, 6.f};
    // The level starts at 1, so tap i buys level i + 2 at the price of level i + 1: i = 0 pays 20,
    // saves index 2 and sets the factor to 2 * 1.5 = 3.
    for (int i = 0; i < 3; ++i) {
        const int64_t before = Diamonds().Value();
        Tap(buy);
        EXPECT_EQ(Diamonds().Value(), before - costs[i]) << i;
        EXPECT_EQ(store.GetInt("income_index", 0), i + 2);
        EXPECT_FLOAT_EQ(GameAssets::Instance().Float("incomeMultiplier").Value(), factors[i]);
    }
    EXPECT_EQ(store.GetInt("income_cost", 0), 180);
    EXPECT_EQ(Text(buy + "/CostPanel/Cost"), "180");
    EXPECT_EQ(Text(kPopup + "Income/Level"), "等级 4");
    EXPECT_EQ(Count("OnIncomeUpgraded"), 3);
    EXPECT_FALSE(Interactable("Income")) << "nothing left to pay 180 with";

    // The currency manager multiplies the flight's money by the same live value.
    InstanceManager::Managers::instance->scoreManager->score = 1500;
    // Works out the expected earnings apart from the game: the dollar curve at the same score,
    // times 6, the factor of level 4. The score has to be set before OnGameSucceeded, which
    // triggers the game's own calculation.
    const float r = EconomyData::Shared().DollarCurve().Evaluate(1500);
    EventManager::OnGameSucceeded.Raise();
    EXPECT_EQ(GameAssets::Instance().Long("currencyForLevel").Value(),
              static_cast<int64_t>(std::floor(r * 6.f)));
}

TEST_F(Upgrades, ShortDiamondsRefuseButStillRefreshAndAnnounce) {
    // The saved price wins over the curve: level 3 would cost 110, which 999 covers, but the saved
    // 1000 is one more than the balance.
    store.SetInt("income_index", 3);
    store.SetInt("income_cost", 1000);
    Load();
    Diamonds().SetValue(999);
    OpenPopup();
    EXPECT_FALSE(Interactable("Income"));
    Tap(kPopup + "Income/BuyButton");
    EXPECT_EQ(Count("OnIncomeUpgraded"), 0);
    // A direct click past the switched-off button changes nothing either.
    Upgrade<IncomeUpgrade>("Income").OnClick();
    Upgrade<ModuleBaseLevelUpgrade>("ModuleBaseLevel").OnClick();
    EXPECT_EQ(Diamonds().Value(), 999);
    EXPECT_EQ(store.GetInt("income_index", 0), 3);
    EXPECT_EQ(store.GetInt("module_base_level_index", 1), 1);
    EXPECT_EQ(Count("OnIncomeUpgraded") + Count("OnModuleBaseLevelUpgraded"), 0);
    // One from each direct OnClick: a refusal still raises this event, while the tap on the
    // switched-off button raised none.
    EXPECT_EQ(Count("OnAnyUpgradeHappenedBasedDiamondCurrency"), 2);
}

TEST_F(Upgrades, OfflineEarningsStopAtLevelTwentyWithFactor54) {
    store.SetInt("offline_earning_index", 19);
    store.SetInt("offline_earning_cost", OfflineEarningUpgrade::PriceFor(19));
    Load();
    // The surplus keeps the balance far above the price, so the refusal at level 20 comes from the
    // level and not from the money.
    Diamonds().SetValue(OfflineEarningUpgrade::PriceFor(19) + 100000);
    OpenPopup();
    const std::string row = kPopup + "OfflineEarning/";
    ASSERT_TRUE(Interactable("OfflineEarning"));
    Tap(row + "BuyButton");
    EXPECT_EQ(Count("OnOfflineEarningUpgraded", "20 20"), 1);
    EXPECT_FLOAT_EQ(GameAssets::Instance().Float("offlineEarningUpgradeMultiplier").Value(), 54.f);
    EXPECT_EQ(Text(row + "Info"), "- x54 -");
    EXPECT_FALSE(Interactable("OfflineEarning"));
    EXPECT_TRUE(Find(row + "BuyButton/MaxPanel")->activeSelf());
    EXPECT_FALSE(Find(row + "BuyButton/CostPanel")->activeSelf());
    const int64_t left = Diamonds().Value();
    // Goes around the switched-off button to show that OnClick() checks the maximum itself.
    Upgrade<OfflineEarningUpgrade>("OfflineEarning").OnClick();
    EXPECT_EQ(store.GetInt("offline_earning_index", 0), 20) << "never past the maximum";
    EXPECT_EQ(Diamonds().Value(), left);
    EXPECT_EQ(Text(row + "Info"), "- x54 -") << "the recheck after a click keeps the max text";
}

TEST_F(Upgrades, ModuleBaseLevelRaisesTheLevelOfSpawnedPartsUpToTheMergeMaximum) {
    Load();
    Diamonds().SetValue(1000 + 2000);
    OpenPopup();
    const std::string row = kPopup + "ModuleBaseLevel/";
    DeskController* desk = InstanceManager::Managers::instance->deskController;
    ASSERT_NE(desk, nullptr);
    Tap(row + "BuyButton");
    EXPECT_EQ(desk->ModuleSpawnLevel(), 2);
    EXPECT_EQ(store.GetInt("module_base_level_index", 0), 2);
    EXPECT_EQ(store.GetInt("module_base_level_cost", 0), 2000);
    EXPECT_EQ(Text(row + "Info"), "等级 2 <color=black>></color> 3");
    EXPECT_EQ(Count("OnModuleBaseLevelUpgraded"), 1);
    // Spawn level 2 goes with a label of 3 here, so the label isn't the spawn level itself.
    EXPECT_EQ(Text("UI/Screens/Ingame/Cockpit/FreePartButton/Level"), "等级 3")
        << "the cockpit's free part follows the spawn level";
    Tap(row + "BuyButton");
    EXPECT_EQ(desk->ModuleSpawnLevel(), 3);
    EXPECT_EQ(store.GetInt("module_base_level_cost", 0), 4500);

    // At the maximum the button shows the highest level and no more can be bought.
    store.SetInt("module_base_level_index", 23);
    Diamonds().SetValue(INT_MAX);
    // The upgrades read their saved level again on this event, which is why a write to the store
    // followed by the raise is enough to move them to 23.
    EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency.Raise();
    EXPECT_EQ(Text(row + "Info"), "- 等级 23 -");
    EXPECT_FALSE(Interactable("ModuleBaseLevel"));
}

TEST_F(Upgrades, PopupOpensAndClosesThroughTaps) {
    Load();
    const std::string open = kUpgrades + "OpenButton";
    ASSERT_TRUE(Find(open)->activeInHierarchy());
    EXPECT_FALSE(Find(kUpgrades + "Dim")->activeSelf());

    Tap(open);
    Step(20);
    EXPECT_FLOAT_EQ(Scale(kUpgrades + "Popup"), 1.f);
    EXPECT_FLOAT_EQ(Scale(open), 0.f);
    EXPECT_TRUE(Find(kUpgrades + "Dim")->activeSelf());
    EXPECT_EQ(Count("OnAnyPopupOpened", "true"), 1);

    Tap(kPopup + "CloseButton");
    EXPECT_FALSE(Find(kUpgrades + "Dim")->activeSelf());
    Step(15);
    EXPECT_FLOAT_EQ(Scale(kUpgrades + "Popup"), 0.f);
    // Closing has two stages: the popup is gone after the first 15 frames, and the button is back
    // at full size after 15 more.
    Step(15);
    EXPECT_FLOAT_EQ(Scale(open), 1.f) << "the garage button comes back after the popup";
    EXPECT_EQ(Count("OnAnyPopupOpened", "false"), 1);
    EXPECT_FALSE(Panel().IsOpen());

    // In flight the button shrinks away, and an open popup with it.
    OpenPopup();
    EventManager::OnLiftOff.Raise();
    // No frame runs between the raise and this check: the dim is switched off inside the event
    // call.
    EXPECT_FALSE(Find(kUpgrades + "Dim")->activeSelf());
    Step(10);
    EXPECT_FLOAT_EQ(Scale(open), 0.f);
    EXPECT_FLOAT_EQ(Scale(kUpgrades + "Popup"), 0.f);
    EXPECT_FALSE(Panel().IsOpen());
}

// In these cases two conditions must hold together: a planet past 0, and a tutorial state of
// Finished, Idle or OpenUpgradePanel. The button is switched by its active flag here, apart from
// the scale that the popup changes.
TEST_F(Upgrades, GarageButtonFollowsThePlanetAndTheTutorialStep) {
    Load();
    struct Case {
        int planet;
        TutorialStates state;
        bool shown;
    } cases[] = {{0, TutorialStates::Finished, false},
                 {0, TutorialStates::Idle, false},
                 {0, TutorialStates::OpenUpgradePanel, false},
                 {1, TutorialStates::Finished, true},
                 {1, TutorialStates::Idle, true},
                 {1, TutorialStates::OpenUpgradePanel, true},
                 {1, TutorialStates::IncomeUpgrade, false},
                 {2, TutorialStates::Merge, false}};
    for (const Case& c : cases) {
        // The saved planet has to be in place before the raise, as the button is updated within
        // the event call. The tutorial state comes with the event.
        store.SetInt("currentPlanet", c.planet);
        EventManager::OnTutorialStateChanged.Raise(c.state);
        EXPECT_EQ(Find(kUpgrades + "OpenButton")->activeSelf(), c.shown)
            << c.planet << " " << static_cast<int>(c.state);
    }
}

TEST_F(Upgrades, IncomePurchaseInTheTutorialsLastStepFinishesIt) {
    store.SetInt("TutorialState", static_cast<int>(TutorialStates::IncomeUpgrade));
    Load();
    TutorialManager* tutorial = InstanceManager::Managers::instance->tutorialManager;
    ASSERT_NE(tutorial, nullptr);
    tutorial->SwitchTutorialState(TutorialStates::IncomeUpgrade);
    // This step hides the garage button, so OpenPopup() can't be used and the popup is opened by
    // the forced event instead.
    EXPECT_FALSE(Find(kUpgrades + "OpenButton")->activeSelf());
    Diamonds().SetValue(20);
    EventManager::OnUpgradePopupForceOpened.Raise();
    Step(20);
    ASSERT_TRUE(Panel().IsOpen());
    Tap(kPopup + "Income/BuyButton");
    EXPECT_EQ(tutorial->TutorialState(), TutorialStates::Finished);
    EXPECT_EQ(store.GetInt("TutorialState", 0), static_cast<int>(TutorialStates::Finished));
    EXPECT_EQ(store.GetInt("income_index", 0), 2);
}

TEST_F(Upgrades, BadgeCountsAffordableUpgradesUntilThePopupOpens) {
    Load();
    engine::GameObject* badge = Find(kUpgrades + "OpenButton/Alert");
    EXPECT_FALSE(badge->activeSelf());
    // 40 covers the level 1 prices of income and offline earnings, 20 each, but not the module's
    // 1000, hence the count of 2.
    Diamonds().SetValue(40);
    EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency.Raise();
    // 5 frames are 0.08 s, before the delayed check; with 10 more it is 0.25 s, past the 0.2 s.
    Step(5);
    EXPECT_FALSE(badge->activeSelf()) << "the check runs 0.2 s later";
    Step(10);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(Text(kUpgrades + "OpenButton/Alert/Count"), "2");
    OpenPopup();
    EXPECT_FALSE(badge->activeSelf());
    Tap(kPopup + "CloseButton");
    Step(30);
    EventManager::OnGameStarted.Raise();
    EXPECT_TRUE(badge->activeSelf()) << "a game start checks at once";
}

TEST_F(Upgrades, FreeDiamondsWithoutAVideoPlayNotReadyAndGrantNothing) {
    Load();
    Diamonds().SetValue(7);
    OpenPopup();
    Tap(kPopup + "FreeDiamondsButton");
    auto* animator = Find(kPopup + "FreeDiamondsButton")->GetComponent<engine::Animator>();
    // Reads the last trigger because a set trigger is consumed by the animator's next update, and
    // Tap() has already run frames.
    EXPECT_EQ(animator->lastTrigger(), "NotReady");
    EXPECT_EQ(Diamonds().Value(), 7);
}

TEST_F(Upgrades, DamagedSavedPricesNeverPayDiamonds) {
    // If the negative price were used, buying would add diamonds: 10 - (-500) = 510.
    store.SetInt("income_cost", -500);
    store.SetInt("income_index", 0);
    store.SetInt("rewarded_income_cost", -3);
    Load();
    EXPECT_EQ(Text(kPopup + "FreeDiamondsButton/Amount"), "+50");
    Diamonds().SetValue(10);
    Upgrade<IncomeUpgrade>("Income").OnClick();
    EXPECT_EQ(Diamonds().Value(), 10) << "read as the level-1 price of 20, not affordable";
    // The popup was never opened here: the refused click alone recomputes the amount.
    EXPECT_EQ(Text(kPopup + "FreeDiamondsButton/Amount"), "+20") << "(20 + 20) / 2";
}

TEST_F(Upgrades, GenericElementGrowsPaysAndKeepsItsStateAcrossRestarts) {
    Load();
    UpgradeElement element;
    element.name = "engine";
    element.elementValue = 10;
    element.elementOriginValue = 10;
    element.elementIncreaseRatio = 0.5f;
    element.upgradeCostOriginValue = 100;
    element.costIncreaseRatio = 0.5f;
    element.OnEnable();
    EXPECT_EQ(element.upgradeCost, 100);
    EXPECT_EQ(element.level, 1);

    IntValue coins("coins", LiveValueType::Runtime, 0, 260);
    engine::GameObject* go = engine::NewObject("Element");
    auto* button = go->AddComponent<engine::Button>();
    auto* controller = go->AddComponent<ElementUpgradeController>();
    controller->element = &element;
    controller->totalCoin = &coins;
    int active = 0, passive = 0;
    controller->buttonBecameActive = [&] { ++active; };
    controller->buttonBecamePassive = [&] { ++passive; };
    // The first frame lets the controller set the button's state, so element and totalCoin have to
    // be wired before it.
    Step(1);
    EXPECT_TRUE(button->interactable());
    controller->UpgradeTouched();
    EXPECT_EQ(coins.Value(), 160);
    EXPECT_FLOAT_EQ(element.elementValue, 15.f);
    EXPECT_EQ(element.upgradeCost, 150);
    controller->UpgradeTouched();
    EXPECT_EQ(coins.Value(), 10);
    EXPECT_FLOAT_EQ(element.elementValue, 22.5f) << "grows by its own value, not the origin";
    // The cost grows from the current cost too: 150 * 1.5 = 225, where equal steps from the origin
    // would give 200.
    EXPECT_EQ(element.upgradeCost, 225);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(passive, 1);
    // The active callback runs again while the button stays active: both calls came before the
    // single passive one.
    EXPECT_EQ(active, 2);
    controller->UpgradeTouched();
    EXPECT_EQ(coins.Value(), 10) << "unaffordable: nothing changes";

    UpgradeElement reloaded = element;
    // Only the value is put back to 10; level and cost come along with the copy. After two
    // upgrades OnEnable() has to bring it to 10 * 1.5 * 1.5 = 22.5.
    reloaded.elementValue = 10;
    reloaded.OnEnable();
    EXPECT_EQ(reloaded.level, 3);
    EXPECT_EQ(reloaded.upgradeCost, 225);
    EXPECT_FLOAT_EQ(reloaded.elementValue, 22.5f);
}
