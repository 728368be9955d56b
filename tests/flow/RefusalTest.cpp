// Every tap the game refuses says why: the real game with no advertisement key (no video is
// ever ready), driven by real touches where the control is on screen. Each refused control
// raises one toast with its reason, places it off the control, and changes no balance and no
// saved value.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/OfflineEarningManager.h"
#include "game/economy/RocketButton.h"
#include "game/economy/VipPopupController.h"
#include "game/flight/ExtraFuelButton.h"
#include "game/flight/RocketManager.h"
#include "game/flight/ScoreManager.h"
#include "game/garage/BlueprintManager.h"
#include "game/garage/DeskController.h"
#include "game/rocket/RocketsData.h"
#include "game/services/RefusalMessage.h"
#include "platform/PrefsStore.h"
#include "tests/support/GameRun.h"

using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

namespace {

// Puts the game into situations where a control must refuse, uses the control, and checks that one
// toast gives the reason while balances and saved values stay the same. Each Case supplies the
// saved values, an optional step that brings up the control, the tap or direct handler call, and
// the expected text. The main test boots a new game per case, takes its snapshots after the
// opening step, and compares them after the refusal. A second test checks where the toast is
// placed. An observer on raised events supplies the messages, so it must be installed by Boot and
// removed by TearDown.
const std::string kIngame = "UI/Screens/Ingame/";

struct Refusal : GameRun {
    // Event name and printed arguments of each raise, in order; cleared just before the control is
    // used.
    std::vector<std::pair<std::string, std::string>> raised;

    // Boots past the tutorial with `prefs` added, then lets the garage settle.
    void Boot(std::vector<std::pair<std::string, std::string>> prefs) {
        OfflineEarningManager::checkedThisLaunch = false;  // every boot is a launch here
        GameAppOptions o;
        o.memoryStore = true;
        o.prefs = std::move(prefs);
        Start(std::move(o), 0);
        Orrinth::Core::SetRaiseObserver([this](std::string_view n, const std::string& a) {
            raised.emplace_back(std::string(n), a);
        });
        // The observer is already in place here, so toasts raised while the garage settles are
        // recorded too; the main test has to drop them.
        StepSeconds(1.5f);
    }
    // The tests call this at the end of each round and gtest calls it once more at the end, so it
    // must bear being run twice in a row.
    void TearDown() override {
        Orrinth::Core::SetRaiseObserver({});
        GameRun::TearDown();
    }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = eng->Find(path);
        // EXPECT is used because ASSERT returns without a value and compiles only in void
        // functions. Callers get null for a missing object and must check the result before using
        // it.
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The printed arguments of each toast may hold more than the text, so callers search them for
    // the reason instead of comparing the whole string.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& r : raised)
            if (r.first == "OnMessageSent") out.push_back(r.second);
        return out;
    }
    // Every saved value but the ticking advertisement cooldown.
    std::vector<std::string> Saved() const {
        // Every entry is written as key=int/float/string without asking which field is in use. Two
        // snapshots are therefore equal only if no value changed and no key came or went.
        std::vector<std::string> out;
        for (const platform::PrefEntry& e : app->store().Entries())
            if (e.key != "interTimer")
                out.push_back(e.key + "=" + std::to_string(e.i) + "/" + std::to_string(e.f) + "/" +
                              e.s);
        return out;
    }
    // The balances come from the live assets and Saved from the store; the test compares both,
    // since an amount could change in memory before it is written.
    int64_t Money() const { return GameAssets::Instance().Long("totalCurrency").Value(); }
    int64_t Diamonds() const { return GameAssets::Instance().Long("totalDiamond").Value(); }
};

// The parts run in a fixed order: boot with prefs, open, snapshots, tap or press, then expected.
struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> prefs;
    // Brings the control on screen (may be empty).
    std::function<void(Refusal&)> open;
    // The tapped widget, or empty when `press` stands in for a control not on screen here.
    std::string tap;
    // Called only when tap is empty, and then it must be set, because calling an empty
    // std::function throws.
    std::function<void(Refusal&)> press;
    // The reason the toast must give.
    std::function<std::string(Refusal&)> expected;
};

// Looks the text up when called, so it follows the language in use at that moment.
std::string NoAd(Refusal&) {
    return Strings::Get(RefusalMessage::kNoAd);
}

void OpenUpgrades(Refusal& t) {
    t.Tap(kIngame + "Upgrades/OpenButton");
    // The popup needs time to open before a control inside it can be tapped.
    t.StepSeconds(0.5f);
}

void OpenShop(Refusal& t) {
    t.Tap(kIngame + "RocketShop/Buttons/RocketsButton");
    t.StepSeconds(0.6f);
}

void Succeed(Refusal& t) {
    // No rocket has flown here, so the score is set by hand, and before the raise so that
    // listeners already see 300.
    InstanceManager::Managers::instance->scoreManager->score = 300;
    EventManager::OnGameSucceeded.Raise();
    t.StepSeconds(0.5f);
}

// Needs a booted game, so the cases call it from expected and not while the table is being built.
int64_t NextRocketPrice(Refusal&) {
    return InstanceManager::Managers::instance->rocketManager->rocketsData->data[1].RocketCost();
}

}  // namespace

TEST_F(Refusal, EveryRefusedControlSaysWhyAndChangesNothing) {
    // A shortage toast names the missing amount, not the price: with 5 coins owned, a shortage of
    // 13 means a price of 18.
    const std::vector<Case> cases = {
        {"buy without enough money",
         {{"totalCurrency", "string:5"}},
         {},
         kIngame + "Cockpit/BuyButton",
         {},
         [](Refusal&) { return std::string("金币不足，还差 13"); }},
        {"buy with the desk full",
         {{"totalCurrency", "string:100000000"}},
         [](Refusal& t) {
             DeskController* desk = InstanceManager::Managers::instance->deskController;
             // Fills the desk through the game's own event. The limit of 20 rounds ends the loop
             // even if slots never run out, and the assertion below then stops the case.
             for (int i = 0; i < 20 && desk->CheckFreeSlot(); ++i) EventManager::OnAddPart.Raise();
             ASSERT_FALSE(desk->CheckFreeSlot());
             EventManager::OnRocketModuleChanged.Raise();  // the buy button rechecks
             t.StepSeconds(0.3f);
         },
         kIngame + "Cockpit/BuyButton",
         {},
         [](Refusal&) { return std::string("THERE IS NO FREE SLOT ON DESK"); }},
        {"free part", {}, {}, kIngame + "Cockpit/FreePartButton", {}, NoAd},
        {"upgrade without diamonds",
         {{"currentPlanet", "int:1"}},
         OpenUpgrades,
         kIngame + "Upgrades/Popup/Income/BuyButton",
         {},
         [](Refusal&) { return std::string("钻石不足，还差 20"); }},
        {"upgrade at its maximum",
         {{"currentPlanet", "int:1"},
          {"totalDiamond", "string:100000000"},
          {"offline_earning_index", "int:100"}},
         OpenUpgrades,
         kIngame + "Upgrades/Popup/OfflineEarning/BuyButton",
         {},
         [](Refusal&) { return std::string("已满级"); }},
        {"free diamonds",
         {{"currentPlanet", "int:1"}},
         OpenUpgrades,
         kIngame + "Upgrades/Popup/FreeDiamondsButton",
         {},
         NoAd},
        {"next rocket without enough money",
         {{"UserLevel", "int:1"},
          {"is_rocket_unlocked_1", "int:1"},
          {"new_rocket_index", "int:1"},
          {"totalCurrency", "string:10"}},
         {},
         kIngame + "RocketShop/Buttons/NextRocket/Button",
         {},
         [](Refusal& t) {
             // The shortage is worked out from the rocket's own price less the 10 coins in the
             // save, so the case still holds when prices change.
             return "金币不足，还差 " +
                    CurrencyManager::GetLetteredCurrency(NextRocketPrice(t) - 10);
         }},
        {"shop rocket without enough money",
         {{"UserLevel", "int:1"},
          {"is_rocket_unlocked_1", "int:1"},
          {"totalCurrency", "string:10"}},
         OpenShop,
         kIngame + "RocketShop/Popup/Gallery/Content/Rocket1",
         {},
         [](Refusal& t) {
             return "金币不足，还差 " +
                    CurrencyManager::GetLetteredCurrency(NextRocketPrice(t) - 10);
         }},
        {"shop rocket above the player level",
         {{"totalCurrency", "string:100000000"}},
         OpenShop,
         "",
         [](Refusal& t) {
             auto* rocket =
                 t.Get<RocketButton>(kIngame + "RocketShop/Popup/Gallery/Content/Rocket3");
             ASSERT_NE(rocket, nullptr);
             // The large balance keeps a shortage of coins from being the reason. Item 3 must be
             // refused with the unlock text for 4, one above its index.
             rocket->OnRocketItemClickedHandler(3);
         },
         [](Refusal&) { return RocketButton::UnlockText(4); }},
        {"success claim", {}, Succeed, "UI/Screens/Success/ClaimButton", {}, NoAd},
        {"success claim again while it waits",
         {},
         [](Refusal& t) {
             Succeed(t);
             // This tap is already refused once; the case then checks that a second one gives the
             // reason again instead of staying silent.
             t.Tap("UI/Screens/Success/ClaimButton");
             t.raised.clear();
         },
         "UI/Screens/Success/ClaimButton",
         {},
         NoAd},
        {"offline three times",
         {{"Date", "string:01/01/2020 1:00 PM"}},
         {},
         kIngame + "OfflinePopup/Card/Claim3x",
         {},
         NoAd},
        // These open on a collected box, in flight or on the blueprint screen: their handlers
        // stand in for the tap.
        {"VIP claim all",
         {},
         {},
         "",
         [](Refusal& t) {
             auto* vip = t.Get<VipPopupController>(kIngame + "VipPopup/Card");
             ASSERT_NE(vip, nullptr);
             vip->ClickRewarded();
         },
         NoAd},
        {"extra fuel",
         {},
         {},
         "",
         [](Refusal& t) {
             auto* fuel = t.Get<ExtraFuelButton>(kIngame + "FlightOverlay/ExtraFuel");
             ASSERT_NE(fuel, nullptr);
             fuel->ClickExtraFuelButton();
         },
         NoAd},
        {"blueprint extra star",
         {},
         {},
         "",
         [](Refusal& t) {
             engine::GameObject* go = t.eng->Find("UI/Blueprints");
             ASSERT_NE(go, nullptr);
             auto found = go->GetComponentsInChildren<BlueprintManager>(true);
             ASSERT_FALSE(found.empty());
             // The first manager found stands in for the others.
             found[0]->PressedClaim();
         },
         NoAd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new game with a new in-memory store, so nothing one case saves can
        // reach the next.
        Boot(c.prefs);
        if (c.open) c.open(*this);
        // An ASSERT inside open leaves only that callback. Without this check the test would go on
        // to use a control whose setup had failed.
        if (HasFatalFailure()) return;
        // Snapshots come after open, because filling the desk or succeeding may itself change
        // balances and saved values.
        const int64_t money = Money(), diamonds = Diamonds();
        const std::vector<std::string> saved = Saved();
        // Drops toasts from booting and opening, so the count below belongs to this one refusal.
        raised.clear();
        if (!c.tap.empty()) {
            Tap(c.tap);
        } else {
            c.press(*this);
            // A direct handler call runs no frame by itself, so one is stepped here.
            Step();
        }
        // Worked out while the game is still up, since some cases read prices from its managers.
        const std::string expected = c.expected(*this);
        const std::vector<std::string> messages = Messages();
        ASSERT_EQ(messages.size(), 1u) << "expected one toast: " << expected;
        EXPECT_NE(messages[0].find(expected), std::string::npos) << messages[0];
        EXPECT_EQ(Money(), money);
        EXPECT_EQ(Diamonds(), diamonds);
        // A little time passes before the store is read, so a value written some frames after the
        // tap is caught as well.
        StepSeconds(0.2f);
        EXPECT_EQ(Saved(), saved) << "a refusal writes nothing";
        TearDown();
    }
}

// The toast sits beside the control that was tapped, never on it.
TEST_F(Refusal, ToastNeverCoversTheTappedControl) {
    // The braces make an initializer list that lives as long as the loop, so the reference to each
    // built string stays valid.
    for (const std::string& path :
         {kIngame + "Cockpit/BuyButton", kIngame + "Cockpit/FreePartButton",
          kIngame + "Settings/OpenButton"}) {
        Boot({});
        auto* control = Get<engine::RectTransform>(path);
        ASSERT_NE(control, nullptr);
        Step();
        // Sends the toast directly, so placement can also be checked for the settings button,
        // whose tap opens a popup.
        RefusalMessage::Send("测试", control);
        StepSeconds(0.4f);  // grown to full size
        auto* toast = Get<engine::RectTransform>("UI/Popups/Message");
        ASSERT_NE(toast, nullptr);
        const engine::Rect a = control->ScreenRect();
        // Not const, because it is narrowed to its middle third below: a y of 300 with a height of
        // 90 becomes 330 with 30.
        engine::Rect b = toast->ScreenRect();
        // The line of text is about a third of the label's height; test the label's middle band.
        b.y += b.height / 3, b.height /= 3;
        // Rectangles overlap only if their spans cross on both axes. The comparisons are strict,
        // so touching edges pass: a toast ending at 140 beside a control starting at 140 does not
        // overlap.
        const bool overlap = a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() &&
                             b.yMin() < a.yMax();
        EXPECT_FALSE(overlap) << path;
        TearDown();
    }
}
