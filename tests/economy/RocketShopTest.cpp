// The rocket catalogue and the rocket shop on the real level scene: the stored flags and their
// defaults, prices with the remote factor, unlocks by level, the gallery's taps and swipes, the
// purchase paths (shop and next-rocket button), the stats panel and the shop camera, and that
// nothing opens once the rocket has lifted off. Frames are stepped at 60 per second with the
// in-memory store; taps go through the event system at the widgets' screen centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/VirtualCamera.h"
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/RemoteVariable.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/economy/RocketGallery.h"
#include "game/economy/RocketUnlockController.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/garage/CockpitManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketsData.h"
#include "platform/AnalyticsSink.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

constexpr float kRocketShopDt = 1.f / 60;
// Ends in a slash, as child names are appended to it directly.
const std::string kShop = "UI/Screens/Ingame/RocketShop/";
// Stops right before the index: kItems + "1" is the second rocket's gallery entry, and kItems +
// "1/BuyButton" a child of it. It is built from kShop, so it must stay below it.
const std::string kItems = kShop + "Popup/Gallery/Content/Rocket";

// The store is declared before the harness that refers to it, so it outlives the harness. Tests
// write their keys first, then call LoadLevel, which sets eng; the helpers that look up scene
// objects are valid from then on.
struct RocketShop : ::testing::Test {
    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    std::vector<std::string> sounds;

    void SetUp() override {
        // A player past the tutorial, so the rockets button is on the garage screen.
        store.SetInt("TutorialState", 10);
        // The sink is one shared instance, so events left by earlier tests are cleared before any
        // are counted.
        platform::AnalyticsSink::Instance().SetCapture(true);
        platform::AnalyticsSink::Instance().ClearCaptured();
    }
    // The sound link installed by LoadLevel captures this fixture, so it has to be reset before
    // the fixture is destroyed. The scene is closed first.
    void TearDown() override {
        game.Close();
        GarageLinks::Reset();
        platform::AnalyticsSink::Instance().SetCapture(false);
    }
    // Loads the level scene with `money` and lets it settle past the remote factor's copy.
    void LoadLevel(int64_t money = 0) {
        // The balance is stored as text and has to be there before the scene boots.
        store.SetString("totalCurrency", std::to_string(money));
        game.Boot({.scene = 1, .frames = 1, .dt = kRocketShopDt});
        eng = &game.engine();
        // Listen to the cues the scene's audio plays, after it has set its link.
        auto play = GarageLinks::playSound;
        // Records the cue and then passes it on to the handler that was there before, so the
        // scene's audio behaves as usual. Installed ahead of the boot, it would be overwritten
        // when the audio sets its own link.
        GarageLinks::playSound = [this, play](const std::string& cue, float v, float p, bool l) {
            sounds.push_back(cue);
            if (play) play(cue, v, p, l);
        };
        // 72 frames, against the 60 that make up the one-second wait for the remote factor.
        StepSeconds(1.2f);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->Frame(kRocketShopDt);
    }
    // Adding a half rounds to the nearest frame, so 0.3 seconds give 18 frames; a plain cast could
    // drop one when the float quotient lands just under a whole number.
    void StepSeconds(float s) { Step(static_cast<int>(s / kRocketShopDt + 0.5f)); }
    int Count(const std::string& name) const { return game.Count(name); }
    // Reports a missing object as a non-fatal failure, since fatal assertions need a void
    // function. It still returns null then, so callers check the pointer before using it where a
    // crash would hide the message.
    engine::GameObject* Get(const std::string& path) const {
        engine::GameObject* go = eng->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Same lookup, but returns one component of the object; null when the object is missing.
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Get(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& path) const {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
    // Widgets in this screen are shown and hidden by scale, 1 for open and 0 for folded away. A
    // missing object gives -1, which matches neither.
    float ScaleOf(const std::string& path) const {
        engine::GameObject* go = Get(path);
        return go ? go->transform()->localScale().x : -1;
    }
    // Takes the widget's centre at the moment of the call, so a widget that is scrolled or scaled
    // away has to be brought into place first. Press and release each get their own frame.
    void Tap(const std::string& path) {
        auto* rt = Get<engine::RectTransform>(path);
        ASSERT_NE(rt, nullptr);
        const engine::Vec2 c = rt->ScreenRect().center();
        eng->input.Feed(true, c);
        Step();
        eng->input.Feed(false, c);
        Step();
    }
    std::string LastSound() const { return sounds.empty() ? "<none>" : sounds.back(); }
    RocketManager* Rockets() const { return InstanceManager::Managers::instance->rocketManager; }
    const RocketsData& Data() const { return *Rockets()->rocketsData; }
    RocketUnlockController* Shop() const {
        return Get<RocketUnlockController>("UI/Screens/Ingame/RocketShop");
    }
    // Reads the running game's currency variable rather than the text in the store.
    int64_t Money() const { return GameAssets::Instance().Long("totalCurrency").Value(); }
    // Waits 36 frames after the tap. The assertion leaves just this helper, so a test continues
    // even if the shop failed to open.
    void OpenShop() {
        Tap(kShop + "Buttons/RocketsButton");
        StepSeconds(0.6f);
        ASSERT_TRUE(RocketUnlockController::isShopOpen);
    }
    // Lists the names of the captured analytics events in order; a record without an event field
    // appears as an empty string, which keeps the positions aligned.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& e : platform::AnalyticsSink::Instance().Captured())
            out.push_back(e.value("event", ""));
        return out;
    }
};

// The first rocket counts as equipped by default, with no key stored. Its unlocked flag has no
// such default and is true here because the loaded gallery wrote it.
TEST_F(RocketShop, FreshSaveOwnsAndUsesOnlyTheFirstRocket) {
    LoadLevel();
    const RocketsData& d = Data();
    ASSERT_GE(d.Count(), 5);
    EXPECT_EQ(Rockets()->CurrentRocketIndex(), 0);
    EXPECT_TRUE(d.data[0].IsEquipped());
    EXPECT_TRUE(d.data[0].IsUnlocked());  // marked by its gallery entry
    EXPECT_FALSE(d.data[1].IsUnlocked());
    EXPECT_FALSE(d.data[1].IsEquipped());
    EXPECT_FALSE(d.data[1].IsNew());
    EXPECT_TRUE(Get(kShop + "Buttons/RocketsButton")->activeInHierarchy());
}

// Comparing neighbours is enough to prove that slots and prices rise strictly over the whole
// catalogue. For the bodies it shows that no two rockets in a row look the same.
TEST_F(RocketShop, CatalogueHasDistinctBodiesMountsAndRisingPrices) {
    LoadLevel();
    const RocketsData& d = Data();
    for (int i = 1; i < d.Count(); ++i) {
        const RocketData& a = d.data[static_cast<size_t>(i - 1)];
        const RocketData& b = d.data[static_cast<size_t>(i)];
        EXPECT_NE(a.ActiveSprite(), b.ActiveSprite()) << i;
        EXPECT_LT(a.SlotCount(), b.SlotCount()) << i;
        EXPECT_LT(a.rocketCost, b.rocketCost) << i;
        EXPECT_EQ(b.UnlockLevel(), i + 1) << i;  // the shown level: stored level i + 1
        EXPECT_FALSE(b.RocketName().empty()) << i;
    }
}

// A flag reads true only for a stored 1; absent keys read their defaults.
TEST_F(RocketShop, StoredFlagsReadTrueOnlyForOne) {
    // The one stored value is written to all three flags. With nothing stored, rocket 0 alone
    // reads as equipped, and an explicit 0 overrides that default.
    struct Case {
        int index;
        const char* stored;  // nullptr: absent
        bool unlocked, equipped, isNew;
    };
    const Case cases[] = {
        {0, nullptr, false, true, false}, {1, nullptr, false, false, false},
        {1, "1", true, true, true},       {2, "2", false, false, false},
        {0, "0", false, false, false},    {3, "-1", false, false, false},
    };
    for (const Case& c : cases) {
        // A new store for each case, so a key that was not written is really absent.
        platform::MemoryPrefsStore local;
        SaveManager::Bind(&local);
        if (c.stored) {
            const int v = std::stoi(c.stored);
            local.SetInt("is_rocket_unlocked_" + std::to_string(c.index), v);
            local.SetInt("is_rocket_equipped_" + std::to_string(c.index), v);
            local.SetInt("is_rocket_new_" + std::to_string(c.index), v);
        }
        // A bare record is enough: the index alone selects the keys that its flags read and write.
        RocketData r;
        r.index = c.index;
        EXPECT_EQ(r.IsUnlocked(), c.unlocked) << c.index << " " << (c.stored ? c.stored : "-");
        EXPECT_EQ(r.IsEquipped(), c.equipped) << c.index << " " << (c.stored ? c.stored : "-");
        EXPECT_EQ(r.IsNew(), c.isNew) << c.index << " " << (c.stored ? c.stored : "-");
        r.SetIsUnlocked(true);
        // The fallback of 9 is neither 0 nor 1, so a setter that wrote nothing would be noticed.
        EXPECT_EQ(local.GetInt("is_rocket_unlocked_" + std::to_string(c.index), 9), 1);
        r.SetIsEquipped(false);
        EXPECT_EQ(local.GetInt("is_rocket_equipped_" + std::to_string(c.index), 9), 0);
    }
    // The last case's store is gone once the loop ends, so the save manager must be pointed back
    // at the fixture's store.
    SaveManager::Bind(&store);
}

TEST_F(RocketShop, PriceUsesTheRemoteFactorFromTheThirdRocketRoundingHalvesToEven) {
    struct Case {
        int index;
        int64_t base;
        float factor;
        int64_t price;
    };
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 1.5 becomes 2. Indexes 0
    // and 1 keep their base price whatever the factor is.
    const Case cases[] = {
        {2, 1000, 1.5f, 1500}, {2, 5, 0.5f, 2},       {3, 7, 0.5f, 4},
        {4, 3, 0.5f, 2},       {1, 1000, 1.5f, 1000}, {0, 5, 0.5f, 5},
    };
    for (const Case& c : cases) {
        RocketData r;
        r.index = c.index;
        r.rocketCost = c.base;
        r._rocketsCostMultiplier = c.factor;
        EXPECT_EQ(r.RocketCost(), c.price) << c.index << " " << c.base << "x" << c.factor;
    }
}

TEST_F(RocketShop, RemoteFactorIsCopiedOneSecondAfterEnable) {
    // The scene is needed here although the catalogue is built by hand: OnEnable is given the shop
    // component, and the wait passes as frames are stepped.
    LoadLevel();
    RemoteFloatSO remote;
    remote.remoteKey = "rockets_cost_multiplier_test";
    remote._defaultValue = 1.5f;
    RocketsData d;
    d.rocketsCostMultiplier = &remote;
    RocketData r;
    r.index = 2;
    r.rocketCost = 1000;
    // The list holds its own copy, so the checks below read d.data[0] and not r.
    d.data.push_back(r);
    d.OnEnable(Shop());
    StepSeconds(0.8f);
    // After 48 frames the copied factor is still zero, and 1000 x 0 is 0; past the full second it
    // is 1.5.
    EXPECT_EQ(d.data[0].RocketCost(), 0);  // the stored copy until the remote value is in
    StepSeconds(0.4f);
    EXPECT_EQ(d.data[0].RocketCost(), 1500);
}

TEST_F(RocketShop, LevelUpUnlocksTheRocketOfThatLevel) {
    LoadLevel();
    // The event carries the stored level, which starts at zero and matches the rocket's index, so
    // 1 unlocks the second rocket.
    EventManager::OnUserLevelChanged.Raise(1);
    const RocketsData& d = Data();
    EXPECT_TRUE(d.data[1].IsUnlocked());
    EXPECT_TRUE(d.data[1].IsNew());
    EXPECT_EQ(store.GetInt("new_rocket_index", -1), 1);
    EXPECT_EQ(store.GetInt("is_new_rocket_alert", -1), 1);
    EXPECT_FALSE(d.data[2].IsUnlocked());
    // The cockpit's question ("is the next rocket unlocked?") reads the same flag.
    auto* cockpit = Get<CockpitManager>("UI/Screens/Ingame/Cockpit");
    ASSERT_NE(cockpit, nullptr);
    // The link is a callable that may be unset, so it is checked before it is called.
    ASSERT_TRUE(cockpit->isRocketUnlocked);
    EXPECT_TRUE(cockpit->isRocketUnlocked(1));
    EXPECT_FALSE(cockpit->isRocketUnlocked(2));
    // An index beyond the catalogue answers false instead of reading past the end.
    EXPECT_FALSE(cockpit->isRocketUnlocked(99));

    // A level beyond the catalogue unlocks the last rocket, and the stored new index stops there
    // too.
    EventManager::OnUserLevelChanged.Raise(40);
    const int last = d.Count() - 1;
    EXPECT_TRUE(d.data[static_cast<size_t>(last)].IsUnlocked());
    EXPECT_EQ(store.GetInt("new_rocket_index", -1), last);
}

TEST_F(RocketShop, OpeningTheShopClearsTheAlertAndShowsTheNewBadgeOnce) {
    LoadLevel();
    EventManager::OnUserLevelChanged.Raise(1);
    EventManager::OnGameStarted.Raise();
    Step();
    EXPECT_TRUE(Get(kShop + "Buttons/RocketsButton/Alert")->activeSelf());
    OpenShop();
    EXPECT_EQ(store.GetInt("is_new_rocket_alert", -1), 0);
    EXPECT_FALSE(Get(kShop + "Buttons/RocketsButton/Alert")->activeSelf());
    // The badge is visible during this first opening although the stored flag is already cleared,
    // as the next check shows. That is why the second opening finds it folded away.
    EXPECT_FLOAT_EQ(ScaleOf(kItems + "1/NewPanel"), 1);
    EXPECT_FALSE(Data().data[1].IsNew());
    EXPECT_EQ(Count("OnShopPopupOpened"), 1);
    EXPECT_EQ(LastSound(), "settings_button");
    Tap(kShop + "Popup/CloseButton");
    // Gives the closing animation time to finish, because the scale checks below expect exact end
    // values.
    StepSeconds(0.6f);
    EXPECT_FALSE(RocketUnlockController::isShopOpen);
    EXPECT_EQ(LastSound(), "close_buttons_2");
    EXPECT_FLOAT_EQ(ScaleOf(kShop + "Popup"), 0);
    EXPECT_FLOAT_EQ(ScaleOf(kShop + "Buttons/RocketsButton"), 1);
    OpenShop();
    EXPECT_FLOAT_EQ(ScaleOf(kItems + "1/NewPanel"), 0);
}

// The equipped flag marks a rocket as owned, whereas the one in use is given by rocketLevel. Both
// rockets are owned here, so a tap switches between them without the buy button.
TEST_F(RocketShop, OwnedRocketNotInUseShowsOwnedAndTapEquipsWithoutCharge) {
    store.SetInt("is_rocket_unlocked_1", 1);
    store.SetInt("is_rocket_equipped_1", 1);
    LoadLevel(5000);
    OpenShop();
    EXPECT_EQ(TextOf(kItems + "0/EquippedPanel/EquippedText"), "装备");
    EXPECT_EQ(TextOf(kItems + "1/EquippedPanel/EquippedText"), "拥有");
    // Kept for its address alone: a different controller afterwards shows that the rocket was
    // spawned anew.
    RocketController* before = Rockets()->rocketController;
    Tap(kItems + "1");
    Step(2);
    EXPECT_EQ(Money(), 5000);
    EXPECT_EQ(Rockets()->CurrentRocketIndex(), 1);
    EXPECT_EQ(store.GetInt("rocketLevel", -1), 1);
    EXPECT_EQ(Count("OnRocketEquipped"), 1);
    EXPECT_NE(Rockets()->rocketController, before);
    EXPECT_EQ(TextOf(kItems + "1/EquippedPanel/EquippedText"), "装备");
    EXPECT_EQ(TextOf(kItems + "0/EquippedPanel/EquippedText"), "拥有");
    EXPECT_EQ(LastSound(), "rockets_and_upgrade_buttons");
    const std::vector<std::string> sent = Sent();
    // The event named after equipping is sent for a purchase, so a free switch must not produce
    // it.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "rocket_equipped_1"), 0);  // no purchase
}

// Buying from the gallery takes two taps: the first brings up the buy button, the second pays.
TEST_F(RocketShop, BuyingDebitsOnceEquipsRespawnsAndReports) {
    store.SetInt("UserLevel", 1);
    store.SetInt("is_rocket_unlocked_1", 1);
    LoadLevel(10000);
    OpenShop();
    const int64_t price = Data().data[1].RocketCost();
    // With a price of zero or one above the balance, the debit checks below would prove nothing.
    ASSERT_GT(price, 0);
    ASSERT_LE(price, 10000);
    EXPECT_FLOAT_EQ(ScaleOf(kItems + "1/BuyButton"), 0);
    Tap(kItems + "1");
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(kItems + "1/BuyButton"), 1);
    EXPECT_EQ(Money(), 10000);  // showing the buy button charges nothing
    RocketController* before = Rockets()->rocketController;
    Tap(kItems + "1/BuyButton");
    StepSeconds(0.3f);
    EXPECT_EQ(Money(), 10000 - price);
    EXPECT_EQ(Count("OnRocketEquipped"), 1);
    EXPECT_EQ(Rockets()->CurrentRocketIndex(), 1);
    EXPECT_EQ(store.GetInt("rocketLevel", -1), 1);
    EXPECT_EQ(store.GetInt("is_rocket_equipped_1", -1), 1);
    ASSERT_NE(Rockets()->rocketController, nullptr);
    EXPECT_NE(Rockets()->rocketController, before);
    // The second rocket carries the middle boosters the first one lacks.
    engine::Transform* mount = Rockets()->rocketController->transform()->Find("MiddleLeft2");
    ASSERT_NE(mount, nullptr);
    EXPECT_TRUE(mount->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(kItems + "1/EquippedPanel/EquippedText"), "装备");
    EXPECT_FLOAT_EQ(ScaleOf(kItems + "1/BuyButton"), 0);
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "rocket_equipped_1"), 1);
    // Searched in the whole list because other cues may follow it.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sell"), sounds.end());
    // Tapping it again only confirms it; no second charge.
    Tap(kItems + "1");
    Step(2);
    EXPECT_EQ(Money(), 10000 - price);
}

TEST_F(RocketShop, UnaffordableRocketShakesItsPriceInsteadOfOfferingTheBuyButton) {
    store.SetInt("UserLevel", 1);
    store.SetInt("is_rocket_unlocked_1", 1);
    LoadLevel(10);
    OpenShop();
    Tap(kItems + "1");
    // Looks while the shake is still running; the 0.8 seconds further down let the colour return
    // to white.
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(ScaleOf(kItems + "1/BuyButton"), 0);
    auto* cost = Get<engine::Text>(kItems + "1/CostPanel/CostText");
    ASSERT_NE(cost, nullptr);
    EXPECT_LT(cost->color.g, 0.5f);  // red while the price shakes
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(cost->color.g, 1);
    EXPECT_EQ(Money(), 10);
}

TEST_F(RocketShop, LockedRocketTapRaisesTheUnlockLevelWarning) {
    // The balance is far more than enough, so the lock is the one thing that stops the purchase.
    LoadLevel(100000000);
    OpenShop();
    // Scrolls the fourth rocket into place, as Tap aims at the entry's current position on screen.
    Shop()->galleryLevelSelectionManager->ShowItem(3);
    Step(2);
    Tap(kItems + "3");
    Step(2);
    EXPECT_EQ(Count("OnRocketStatsUnlockLevelWarning"), 1);
    EXPECT_FLOAT_EQ(ScaleOf(kItems + "3/BuyButton"), 0);
    EXPECT_FALSE(Data().data[3].IsEquipped());
    EXPECT_EQ(Money(), 100000000);
    // Index 3 is shown as level 4, one above the stored level.
    EXPECT_EQ(TextOf(kShop + "Popup/Stats/UnlockArea/LevelText"), "等级 4");
}

TEST_F(RocketShop, StatsShowValuesForUnlockedRocketsAndQuestionMarksOtherwise) {
    store.SetInt("is_rocket_unlocked_1", 1);
    LoadLevel();
    OpenShop();
    const RocketsData& d = Data();
    struct Case {
        int index;
        bool unlocked;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        // Raised directly, so the panel is tested without scrolling the gallery or tapping an
        // entry.
        EventManager::OnRocketItemClicked.Raise(c.index);
        const RocketData& r = d.data[static_cast<size_t>(c.index)];
        EXPECT_EQ(TextOf(kShop + "Popup/Stats/Name"), Strings::Get(r.RocketName()));
        EXPECT_EQ(TextOf(kShop + "Popup/Stats/UnlockArea/LevelText"),
                  "等级 " + std::to_string(r.UnlockLevel()));
        auto* fill = Get<engine::Image>(kShop + "Popup/Stats/Speed/Bar/Fill");
        if (c.unlocked) {
            EXPECT_EQ(TextOf(kShop + "Popup/Stats/Speed/Value"), std::to_string(r.Speed()));
            EXPECT_EQ(TextOf(kShop + "Popup/Stats/Slots/Value"), std::to_string(r.SlotCount()));
            // The bar is filled relative to the fastest rocket, so that one has a full bar.
            EXPECT_FLOAT_EQ(fill->fillAmount(),
                            static_cast<float>(r.Speed()) / static_cast<float>(d.MaxSpeedValue()));
            EXPECT_FLOAT_EQ(fill->color.r, 1);
            EXPECT_FLOAT_EQ(fill->color.g, 0.6f);
        } else {
            for (const char* stat : {"Speed", "Handling", "Shield", "Slots"})
                EXPECT_EQ(TextOf(kShop + "Popup/Stats/" + stat + "/Value"), "?") << stat;
            // A locked rocket has a full bar as well; the grey colour and the question marks tell
            // it apart from a real maximum.
            EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
            EXPECT_FLOAT_EQ(fill->color.r, fill->color.g);  // grey
        }
    }
}

TEST_F(RocketShop, NextRocketButtonBuysTheNextRocketAndHidesWhenOwnedOrInFlight) {
    store.SetInt("UserLevel", 1);
    store.SetInt("is_rocket_unlocked_1", 1);
    store.SetInt("new_rocket_index", 1);
    LoadLevel(50000);
    const std::string group = kShop + "Buttons/NextRocket";
    // The level scene's start (the in-game screen's OnGameStarted) is enough to offer it.
    EXPECT_GT(ScaleOf(group), 0.99f);
    EXPECT_TRUE(Get<engine::Button>(group + "/Button")->interactable());
    EXPECT_TRUE(Get(group + "/Button/Notch")->activeSelf());
    const int64_t price = Data().data[1].RocketCost();
    // One tap buys and equips here, without the confirming step of the gallery.
    Tap(group + "/Button");
    StepSeconds(0.3f);
    EXPECT_EQ(Money(), 50000 - price);
    EXPECT_EQ(Rockets()->CurrentRocketIndex(), 1);
    EXPECT_EQ(store.GetInt("is_rocket_equipped_1", -1), 1);
    // The purchase uses up the stored offer and sets the index back to 0.
    EXPECT_EQ(store.GetInt("new_rocket_index", -1), 0);
    EXPECT_EQ(Count("OnRocketEquipped"), 1);
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "rocket_equipped_1"), 1);
    EXPECT_FLOAT_EQ(ScaleOf(group), 0);  // rocket 2 is not unlocked yet

    // Rocket 2 unlocked and not owned: offered again, gone once the rocket lifts off.
    EventManager::OnUserLevelChanged.Raise(2);
    EventManager::OnGameStarted.Raise();
    StepSeconds(0.4f);
    EXPECT_GT(ScaleOf(group), 0.99f);
    EventManager::OnLiftOff.Raise();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(group), 0);
    // An upgrade changes what the player can afford, but the offer must stay hidden for the rest
    // of the flight.
    EventManager::OnAnyUpgradeHappenedBasedDollarCurrency.Raise();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(group), 0);
}

// A price the player cannot pay leaves the button in view but disabled and without its notch; the
// offer itself is not withdrawn.
TEST_F(RocketShop, NextRocketButtonIsDisabledWhenUnaffordable) {
    store.SetInt("UserLevel", 1);
    store.SetInt("is_rocket_unlocked_1", 1);
    store.SetInt("new_rocket_index", 1);
    LoadLevel(10);
    EventManager::OnGameStarted.Raise();
    StepSeconds(0.4f);
    EXPECT_GT(ScaleOf(kShop + "Buttons/NextRocket"), 0.99f);
    EXPECT_FALSE(Get<engine::Button>(kShop + "Buttons/NextRocket/Button")->interactable());
    EXPECT_FALSE(Get(kShop + "Buttons/NextRocket/Button/Notch")->activeSelf());
}

// With the next-rocket offer off, a return from a later planet opens the shop on its own when
// an unlocked rocket is affordable - but never once the rocket has lifted off.
TEST_F(RocketShop, ShopNeverOpensAfterLiftOff) {
    struct Case {
        bool liftOff;
        bool opens;
    };
    // Each case boots a scene of its own, and the flags are written again because the first run
    // may have changed them.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        store.SetInt("currentPlanet", 1);
        store.SetInt("UserLevel", 1);
        store.SetInt("is_rocket_unlocked_1", 1);
        store.SetInt("is_rocket_equipped_1", 0);
        LoadLevel(1000000);
        // Turns the next-rocket offer off; with the offer on, the shop would not open by itself.
        Shop()->remoteNextRocketButton = nullptr;
        EventManager::OnGameStarted.Raise();
        if (c.liftOff) EventManager::OnLiftOff.Raise();
        StepSeconds(0.5f);
        EXPECT_EQ(RocketUnlockController::isShopOpen, c.opens) << c.liftOff;
        if (c.opens) {
            // The gallery has moved to the affordable rocket, not to the one in use.
            EXPECT_EQ(Shop()->galleryLevelSelectionManager->CurrentIndex(), 1);
            Shop()->ClosePopup();
            StepSeconds(0.5f);
        } else {
            // The rockets button is folded away and its click does nothing either.
            EXPECT_FLOAT_EQ(ScaleOf(kShop + "Buttons/RocketsButton"), 0);
            // The click is sent to the button directly, because a button folded to scale 0 has no
            // area to tap. The forced opening after it must be refused as well.
            Get<engine::Button>(kShop + "Buttons/RocketsButton")->Click();
            EventManager::OnShopPopupForceOpened.Raise();
            Step(2);
            EXPECT_FALSE(RocketUnlockController::isShopOpen);
        }
        game.Close();
        // The engine belongs to the closed scene, so the old pointer is dropped until the next
        // LoadLevel sets it.
        eng = nullptr;
    }
}

// The gallery moves to the unlocked rocket while the stats panel still names the first one: a
// forced opening scrolls but does not select.
TEST_F(RocketShop, CockpitForcedOpeningShowsTheUnlockedRocket) {
    store.SetInt("UserLevel", 1);
    store.SetInt("is_rocket_unlocked_1", 1);
    LoadLevel();
    EventManager::OnShopPopupForceOpened.Raise();
    StepSeconds(0.5f);
    EXPECT_TRUE(RocketUnlockController::isShopOpen);
    EXPECT_EQ(Shop()->galleryLevelSelectionManager->CurrentIndex(), 1);
    EXPECT_EQ(TextOf(kShop + "Popup/Stats/Name"), Strings::Get(Data().data[0].RocketName()));
}

TEST_F(RocketShop, ShopCameraRisesOverTheGarageShotOnlyWhileOpen) {
    LoadLevel();
    auto* cam = Get<engine::VirtualCamera>("ShopCamera");
    ASSERT_NE(cam, nullptr);
    // The resting priority, below that of the garage's camera; closing the shop has to bring it
    // back to this value.
    EXPECT_EQ(cam->priority, 9);
    EXPECT_NE(engine::VirtualCamera::Highest(), cam);
    OpenShop();
    EXPECT_EQ(engine::VirtualCamera::Highest(), cam);
    Tap(kShop + "Popup/CloseButton");
    Step(2);
    EXPECT_EQ(cam->priority, 9);
    // The item event alone raises the camera again, without another tap on the rockets button.
    EventManager::OnRocketItemClicked.Raise(0);
    EXPECT_EQ(engine::VirtualCamera::Highest(), cam);
}

TEST_F(RocketShop, GallerySwipeSnapsToTheNearestRocket) {
    LoadLevel();
    OpenShop();
    RocketGallery* gallery = Shop()->galleryLevelSelectionManager;
    ASSERT_EQ(gallery->CurrentIndex(), 0);
    auto* view = Get<engine::RectTransform>(kShop + "Popup/Gallery");
    const engine::Rect r = view->ScreenRect();
    // Converts one item's spacing from layout units to screen units: the gallery's width on screen
    // over its own width, times the spacing.
    const float perItem = r.width / view->rect().width * gallery->itemSpacing;
    // A drag a little over one and a half items to the left ends on the second rocket after.
    const engine::Vec2 from(r.center().x + perItem, r.center().y);
    eng->input.Feed(true, from);
    Step();
    // Ten moves of 0.16 items, each with a frame, so the gallery sees a steady drag instead of one
    // jump.
    for (int i = 1; i <= 10; ++i) {
        eng->input.Feed(true, from - engine::Vec2(perItem * 1.6f * static_cast<float>(i) / 10, 0));
        Step();
    }
    // Released at the last dragged position, so letting go adds no movement.
    eng->input.Feed(false, from - engine::Vec2(perItem * 1.6f, 0));
    Step();
    StepSeconds(0.5f);
    // 1.6 items are nearer to 2 than to 1, so the gallery settles on index 2.
    EXPECT_EQ(gallery->CurrentIndex(), 2);
    EXPECT_EQ(Count("OnRocketItemClicked"), 0);  // a swipe is not a tap
    // The content moves left by one spacing for each index, hence the negative sign; half a unit
    // is allowed for the end of the snap.
    EXPECT_NEAR(gallery->content->anchoredPosition().x, -2 * gallery->itemSpacing, 0.5f);
}

}  // namespace
