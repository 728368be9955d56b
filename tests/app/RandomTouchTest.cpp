// The whole game hammered by a careless finger: random taps, holds and drags on the real scene
// (biased toward the garage's buttons and parts, the flight's controls and the result screens),
// with the game's rules checked after every frame. Seeded: a failure prints the seed that
// replays it (ORBIT_MONKEY_SEED=S), and ORBIT_MONKEY_FRAMES=N makes a longer local run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/GameApp.h"
#include "app/runner/ObjectPoint.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/Subscriptions.h"
#include "game/economy/CurrencyManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"
#include "game/garage/SellSlot.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketPart.h"
#include "game/rocket/RocketSlot.h"
#include "platform/AdMediation.h"

using engine::Vec2;
using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;
using Kind = RocketPartType;

namespace {

// Plays the game with random gestures and keeps its own ledger of rocket parts to compare with the
// scene. In a frame the finger feeds one planned touch, the app advances by kDt, and the check
// compares what the event hub and the sound cues reported with the parts really on the desk and
// the rocket. The ledger is carried over a flight, so the next garage must load what the last one
// left. Hammer runs this for a seed and a set of starting preferences; the last test uses the same
// harness without touches to look at one mount.
constexpr float kDt = 1.f / 60;

// Falls back when the variable is unset, empty, followed by other characters ("500x"), zero or
// negative, so a seed of 0 cannot be asked for.
long long EnvNumber(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long long n = std::strtoll(v, &end, 10);
    return end && *end == 0 && n > 0 ? n : fallback;
}

// The slot states the ledger counts as a part. A desk slot in some other state, such as one with a
// box, adds nothing until a part comes out of it.
bool IsPart(Kind k) {
    return k == Kind::Booster || k == Kind::FuelTank || k == Kind::HeatShield;
}

// The moves of the flow: the level scene starts the game, a flight ends in a result, and a
// result is left for the garage (which goes through Ingame again, also after a reload).
bool Allowed(GameState from, GameState to) {
    switch (from) {
        case GameState::Pregame:
            return to == GameState::Ingame;
        case GameState::Ingame:
            // Ingame to Ingame is allowed too, since a reload passes through it again.
            return to != GameState::Pregame;
        case GameState::Success:
        case GameState::Fail:
            return to == GameState::Ingame;
    }
    return false;
}

// Wraps the garage's sound link to hear the two cues that change the count of parts: a merge
// makes one part of two, a sale (a "sell" cue while a part is held) removes one.
struct CueCounter {
    // The link that was there before, possibly empty. Check wraps the link just when it is not
    // already a CueCounter, so one cue is not counted twice.
    std::function<void(const std::string&, float, float, bool)> inner;
    // Pointers, because std::function copies its target: whichever copy is called, the tallies in
    // Monkey go up.
    int* merges;
    int* sells;
    void operator()(const std::string& cue, float v, float p, bool loop) const {
        if (cue == "merge") ++*merges;
        auto* m = InstanceManager::Managers::instance;
        // The cue alone is not enough: it counts as a sale just while the input manager holds a
        // part.
        if (cue == "sell" && m && m->inputManager && m->inputManager->Grab()) ++*sells;
        if (inner) inner(cue, v, p, loop);
    }
};

// One game with its finger and its ledger. The hub handlers only note what happened; the judging
// is left to Check, after the frame is complete. The handlers are bound to this object's address,
// and the unique_ptr and the destructor together keep it from being copied or moved.
struct Monkey {
    uint64_t seed;
    std::mt19937_64 rng;
    std::unique_ptr<GameApp> app;
    Orrinth::Core::Subscriptions _subscriptions;
    // Messages for the failure text. Run stops once there is one, so they describe a single frame.
    std::vector<std::string> faults;

    // What the hub reported since the last check.
    int addRaises = 0, noFreeSlot = 0, merges = 0, sells = 0, equips = 0;
    // Totals for Summary, never set back, unlike the tallies above, which Check clears after a
    // frame.
    int flights = 0, successes = 0, fails = 0, landings = 0, loads = 0;
    // Set by the lift-off event and cleared by Check when a new desk appears, so it stays true
    // through the result screen.
    bool liftedOff = false;
    GameState state = GameState::Pregame;
    // Moves that Allowed refused, kept until Check turns them into faults.
    std::vector<std::pair<GameState, GameState>> moves;

    // The part ledger of the current garage: parts counted when it began plus what came since.
    DeskController* desk = nullptr;
    // What CountParts should return after this frame; -1 until a first desk has been counted.
    long long expected = -1;
    long long spawned = 0, mergedAway = 0, sold = 0;
    bool calm = false;  // a lighter finger: the rocket mostly flies by itself
    int rebase = 0;
    long long atLiftOff = -1;  // the count the next garage must load again
    // For each desk slot, whether its lootBox object was active after the last frame. Going from
    // true to false is how Check sees that a box was opened.
    std::vector<bool> boxOpen;

    // The finger: one planned step per frame.
    struct Step {
        bool down;
        Vec2 at;
    };
    std::vector<Step> plan;
    size_t next = 0;
    // The middle of the 1080 by 1920 area that Anywhere draws from; Idle reports the raised finger
    // here until a first touch moves it.
    Vec2 last{540, 960};

    // The seed drives the gestures and the game, and its lowest bit picks how ads end: an odd seed
    // such as 20261 sets "finish", an even one such as 20262 sets "skip".
    explicit Monkey(uint64_t s, std::vector<std::pair<std::string, std::string>> prefs)
        : seed(s), rng(s) {
        auto& ads = platform::AdMediation::Instance();
        // The mediation is one instance shared by the tests in this process, so options of an
        // earlier run are cleared before new ones are applied.
        ads.Reset();
        std::string error;
        ads.ApplyOption("--ads-key", "monkey", error);
        ads.ApplyOption("--ads-auto", (s & 1) ? "finish" : "skip", error);
        ads.ApplyOption("--ads-load-delay", "1", error);
        ads.ApplyOption("--ads-duration", "1.5", error);
        GameAppOptions o;
        o.memoryStore = true;
        o.seed = s;
        o.prefs = std::move(prefs);
        app = std::make_unique<GameApp>(o);
        // Subscribed once the app exists, so a change raised during its construction is not heard
        // and the first move is judged from Pregame.
        _subscriptions += EventManager::OnGameStateChanged.Subscribe(
            Bind<&Monkey::OnGameStateChangedHandler>(this));
        _subscriptions += EventManager::OnAddPart.Subscribe(Bind<&Monkey::OnAddPartHandler>(this));
        _subscriptions += EventManager::OnAddPartRewarded.Subscribe(
            Bind<&Monkey::OnAddPartRewardedHandler>(this));
        _subscriptions += EventManager::OnAddPartVipLootBox.Subscribe(
            Bind<&Monkey::OnAddPartVipLootBoxHandler>(this));
        _subscriptions +=
            EventManager::OnMessageSent.Subscribe(Bind<&Monkey::OnMessageSentHandler>(this));
        _subscriptions +=
            EventManager::OnRocketEquipped.Subscribe(Bind<&Monkey::OnRocketEquippedHandler>(this));
        _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&Monkey::OnLiftOffHandler>(this));
        _subscriptions +=
            EventManager::OnGameSucceeded.Subscribe(Bind<&Monkey::OnGameSucceededHandler>(this));
        _subscriptions +=
            EventManager::OnGameFailed.Subscribe(Bind<&Monkey::OnGameFailedHandler>(this));
        _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
            Bind<&Monkey::OnRocketLandedPlanetHandler>(this));
    }
    ~Monkey() {
        app.reset();  // the hub is emptied with it
        // The sound link may hold a CueCounter that points at merges and sells in this object, so
        // the links are reset before those go away.
        GarageLinks::Reset();
        platform::AdMediation::Instance().Reset();
    }

    // The new state is taken over even after a forbidden move, so the next move is judged from
    // where the game really is.
    void OnGameStateChangedHandler(GameState to) {
        if (!Allowed(state, to)) moves.emplace_back(state, to);
        state = to;
    }
    // This and the next two handlers feed one tally: a request for a part counts the same whether
    // it was bought, rewarded or came from a VIP box.
    void OnAddPartHandler() { ++addRaises; }
    void OnAddPartRewardedHandler(SpawnPart) { ++addRaises; }
    void OnAddPartVipLootBoxHandler(SpawnPart, int) { ++addRaises; }
    void OnMessageSentHandler(std::string text, Vec2, float) {
        // A request that met a full desk made no part, and this message is the only sign of it
        // here. The text is compared whole, so rewording it in the game would upset the ledger.
        if (text == "THERE IS NO FREE SLOT ON DESK") ++noFreeSlot;
    }
    void OnRocketEquippedHandler() { ++equips; }
    void OnLiftOffHandler() {
        liftedOff = true;
        ++flights;
    }
    void OnGameSucceededHandler() { ++successes; }
    void OnGameFailedHandler() { ++fails; }
    void OnRocketLandedPlanetHandler(RocketController*, int) { ++landings; }

    engine::Engine& eng() { return app->engine(); }
    // Null while there are no managers, so callers test it before use.
    InputManager* input() const {
        auto* m = InstanceManager::Managers::instance;
        return m ? m->inputManager : nullptr;
    }
    // A number from 0 to n - 1. An n of zero or less is treated as 1 and gives 0, which avoids a
    // division by zero.
    int R(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(std::max(n, 1))); }
    // The standard leaves the algorithm of this distribution, and of std::shuffle, to the library,
    // so a seed replays the same gestures only with the same standard library.
    float F(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    void Fault(const std::string& what) {
        if (faults.size() < 20)
            faults.push_back("frame " + std::to_string(eng().time.frameCount) + ": " + what);
    }

    // ---- where a finger can go -----------------------------------------------------------

    bool Point(const std::string& path, Vec2& out) {
        // The reason is dropped: an object that is missing or hidden just means this gesture is
        // not on offer now.
        std::string error;
        return ObjectScreenPoint(eng(), path, out, error);
    }
    // Without a main camera the middle of the screen stands in, so a gesture can still be planned.
    Vec2 Pixel(const Vec3& world) const {
        engine::Camera* c = engine::Camera::main();
        return c ? Vec2(c->WorldToScreenPoint(world)) : Vec2(540, 960);
    }
    Vec2 Anywhere() { return Vec2(F(0, 1080), F(0, 1920)); }
    // Moves the point by up to r on each axis, within a square, so a touch may also just miss a
    // small button.
    Vec2 Jitter(Vec2 p, float r) { return p + Vec2(F(-r, r), F(-r, r)); }

    // The first of `paths` that shows, tried in a random order.
    bool AnyOf(const std::vector<std::string>& paths, Vec2& out) {
        // Shuffles a copy. The button list in PlanGarage is static and outlives one Monkey; if its
        // order changed, a seed would play differently after another test than alone.
        std::vector<std::string> order = paths;
        std::shuffle(order.begin(), order.end(), rng);
        for (const auto& p : order)
            if (Point(p, out)) return true;
        return false;
    }

    // Slots with a part that can be seen and so picked up. PlanGarage relies on slotPart being set
    // in each slot returned here.
    std::vector<Slot*> PartSlots() {
        std::vector<Slot*> out;
        if (!desk) return out;
        for (DeskSlot* s : desk->deskSlots)
            if (s && IsPart(s->slotState) && s->slotPart &&
                s->slotPart->gameObject()->activeInHierarchy())
                out.push_back(s);
        for (RocketSlot* r : eng().FindObjectsOfType<RocketSlot>())
            if (r->slotPart && r->slotPart->gameObject()->activeInHierarchy()) out.push_back(r);
        return out;
    }
    // Targets are not filtered by what they hold, so drops on full slots, boxes and mounts are
    // tried as well. The sell slot joins only while it is shown.
    std::vector<Slot*> DropSlots() {
        std::vector<Slot*> out;
        if (!desk) return out;
        for (DeskSlot* s : desk->deskSlots) out.push_back(s);
        for (RocketSlot* r : eng().FindObjectsOfType<RocketSlot>()) out.push_back(r);
        if (auto* go = eng().Find("Desk/Sell"); go && go->activeInHierarchy())
            if (auto* sell = go->GetComponent<SellSlot>()) out.push_back(sell);
        return out;
    }

    // ---- gestures ------------------------------------------------------------------------

    void Tap(Vec2 p) { plan = {{true, p}, {false, p}}; }
    // Takes frames + 1 steps, the last one being the release.
    void Hold(Vec2 p, int frames) {
        plan.assign(static_cast<size_t>(frames), Step{true, p});
        plan.push_back({false, p});
    }
    // Takes frames + 2 steps: the press, the moves, and the release at the end point. With frames
    // = 4 the moves reach 1/4, 1/2, 3/4 and the whole way, so the finger is on the target before
    // it lets go.
    void Drag(Vec2 from, Vec2 to, int frames) {
        plan = {{true, from}};
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            plan.push_back({true, from + (to - from) * t});
        }
        plan.push_back({false, to});
    }
    // A raised finger still takes up frames, which gives animations and timers time to run between
    // touches.
    void Idle(int frames) { plan.assign(static_cast<size_t>(frames), Step{false, last}); }

    void PlanGarage() {
        Vec2 p;
        if (calm && R(3) == 0 && Point("UI/Screens/Ingame/Cockpit/LiftOffButton", p)) return Tap(p);
        // One roll serves all the bands below. A band with nothing to touch falls through to the
        // next, since each test only has an upper limit: a roll of 20 with no parts, boxes or
        // buttons in sight ends as a tap anywhere.
        const int roll = R(100);
        if (roll < 30) {  // drag a part somewhere: a slot, a mount, the sell slot, or off the desk
            auto from = PartSlots();
            auto to = DropSlots();
            if (!from.empty() && !to.empty() && input() && input()->rocketPartDetector) {
                Slot* a = from[static_cast<size_t>(R(static_cast<int>(from.size())))];
                // Aims a little up the part's own y axis, not at its origin.
                Vec2 start = Pixel(a->slotPart->transform()->TransformPoint(Vec3(0, 0.45f, 0)));
                // One drag in six ends at a random point. Otherwise zero marks that a slot is
                // still to be chosen.
                Vec2 end = R(6) == 0 ? Anywhere() : Vec2(0);
                if (end == Vec2(0)) {
                    Slot* b = to[static_cast<size_t>(R(static_cast<int>(to.size())))];
                    // Half the drops look for a twin to merge with, as a player mostly does.
                    std::vector<Slot*> twins;
                    // A twin is another visible part of the same kind and level. With one at hand,
                    // R(2) sends half of the drags to it; the others keep the slot drawn above,
                    // which may be a twin by chance.
                    for (Slot* t : from)
                        if (t != a && t->slotState == a->slotState &&
                            t->slotPart->Level() == a->slotPart->Level())
                            twins.push_back(t);
                    if (!twins.empty() && R(2))
                        b = twins[static_cast<size_t>(R(static_cast<int>(twins.size())))];
                    Vec3 target = b->transform()->position();
                    // The middle of the collider is a better target than the slot's origin, which
                    // is used when there is no collider.
                    if (auto* box = b->gameObject()->GetComponentInChildren<engine::BoxCollider>())
                        target = box->WorldBox().center;
                    // The finger stops short by rayDetectOffset, so that finger plus offset falls
                    // on the slot, give or take 20 pixels on each axis.
                    end = Jitter(Pixel(target) - Vec2(input()->rocketPartDetector->rayDetectOffset),
                                 20);
                }
                // Between 2 and 21 moves, so both flicks and slow drags occur.
                Drag(start, end, 2 + R(20));
                return;
            }
        }
        if (roll < 40 && desk) {  // open a box
            std::vector<Vec2> boxes;
            for (DeskSlot* s : desk->deskSlots) {
                // Both kinds of box are cast to their common base so that one loop can handle
                // them; a slot may have neither.
                for (engine::Component* box : {static_cast<engine::Component*>(s->lootBox),
                                               static_cast<engine::Component*>(s->vipLootBox)})
                    if (box && box->gameObject()->activeInHierarchy())
                        boxes.push_back(Pixel(box->transform()->TransformPoint(Vec3(0, 0.4f, 0))));
            }
            if (!boxes.empty())
                return Tap(boxes[static_cast<size_t>(R(static_cast<int>(boxes.size())))]);
        }
        if (roll < 50 && Point("UI/Tutorial/HandCanvas/Hand", p)) return Tap(Jitter(p, 30));
        if (roll < 62 && AnyOf({"UI/Screens/Ingame/Cockpit/BuyButton",
                                "UI/Screens/Ingame/Cockpit/FreePartButton"},
                               p))
            return Tap(Jitter(p, 20));
        if (roll < 82) {
            // Many of these sit in popups that are closed most of the time. AnyOf tries them in
            // random order and takes the first that has a screen point, so an open popup gets its
            // buttons pressed without the test tracking which one is open.
            static const std::vector<std::string> buttons = {
                "UI/Screens/Ingame/Upgrades/OpenButton",
                "UI/Screens/Ingame/Upgrades/Popup/CloseButton",
                "UI/Screens/Ingame/Upgrades/Popup/FreeDiamondsButton",
                "UI/Screens/Ingame/Upgrades/Popup/Income/BuyButton",
                "UI/Screens/Ingame/Upgrades/Popup/OfflineEarning/BuyButton",
                "UI/Screens/Ingame/Upgrades/Popup/ModuleBaseLevel/BuyButton",
                "UI/Screens/Ingame/RocketShop/Buttons/RocketsButton",
                "UI/Screens/Ingame/RocketShop/Buttons/NextRocket/Button",
                "UI/Screens/Ingame/RocketShop/Popup/CloseButton",
                "UI/Screens/Ingame/RocketShop/Popup/Gallery/Content/Rocket1",
                "UI/Screens/Ingame/RocketShop/Popup/Gallery/Content/Rocket2",
                "UI/Screens/Ingame/RocketShop/Popup/Gallery/Content/Rocket1/BuyButton",
                "UI/Screens/Ingame/RocketShop/Popup/Gallery/Content/Rocket2/BuyButton",
                "UI/Screens/Ingame/Settings/OpenButton",
                "UI/Screens/Ingame/Settings/Popup/Panel/Sound/Toggle",
                "UI/Screens/Ingame/Settings/Popup/Panel/CloseButton",
                "UI/Screens/Ingame/BlueprintButtonHolder/BlueprintButton",
                "UI/Blueprints/BlueprintCanvas/ReturnButton",
                "UI/Blueprints/BlueprintCanvas/ClaimExtraStarButton",
                "UI/Screens/Ingame/OfflinePopup/Card/Claim3x",
                "UI/Screens/Ingame/OfflinePopup/Card/Claim",
                "UI/Screens/Ingame/VipPopup/Card/ModuleItem",
                "UI/Screens/Ingame/VipPopup/Card/MoneyItem",
                "UI/Screens/Ingame/VipPopup/Card/DiamondItem",
                "UI/Screens/Ingame/VipPopup/Card/ClaimAll",
                "UI/Screens/Ingame/VipPopup/Card/Claim",
                "UI/Ads/Placeholder/Skip",
                "UI/Ads/Placeholder/Close",
            };
            if (AnyOf(buttons, p)) return Tap(Jitter(p, 15));
        }
        // Rolls 82 to 87 come here directly, and lower rolls that found nothing to touch do as
        // well, so an otherwise empty garage tends to lead to a flight.
        if (roll < 88 && Point("UI/Screens/Ingame/Cockpit/LiftOffButton", p)) return Tap(p);
        if (roll < 94) return Tap(Anywhere());
        if (roll < 97) return Drag(Anywhere(), Anywhere(), 1 + R(30));
        Idle(1 + R(20));
    }

    void PlanFlight() {
        Vec2 p;
        if (calm && R(10) < 8) return Idle(30 + R(120));
        const int roll = R(100);
        // Three holds in four last 5 to 244 frames; the fourth may last up to 904, about 15
        // seconds at 60 frames a second.
        if (roll < 35)
            return Hold(Jitter(Vec2(540, 1100), 400),
                        5 + R(R(4) ? 240 : 900));  // boost, or overheat
        if (roll < 60) {                           // steer while boosting
            // The height changes by at most 50 pixels over the drag, so the movement is mostly
            // sideways.
            const float y = F(300, 1700);
            return Drag(Vec2(F(0, 1080), y), Vec2(F(0, 1080), y + F(-50, 50)), 5 + R(90));
        }
        if (roll < 72 && AnyOf({"UI/Screens/Ingame/FlightOverlay/BoostButton/Button",
                                "UI/Screens/Ingame/FlightOverlay/ExtraFuel/Popup/Claim",
                                "UI/Ads/Placeholder/Skip", "UI/Ads/Placeholder/Close"},
                               p))
            return R(2) ? Tap(p) : Hold(p, 10 + R(120));
        if (roll < 85) return Tap(Anywhere());
        Idle(5 + R(60));
    }

    // Seven times in ten it looks for a button that leaves the result. If none shows, or in the
    // other three, it taps at random or waits, which also tests touches during the screen's
    // animations.
    void PlanResult() {
        Vec2 p;
        if (R(10) < 7 &&
            AnyOf(
                {"UI/Screens/Success/Arc/NoThanksButton", "UI/Screens/Success/ClaimButton",
                 "UI/Screens/PlanetPopup/Window/Arc/ClaimButton",
                 "UI/Screens/PlanetPopup/Window/Arc/NoThanksButton", "UI/Screens/Fail/RetryButton",
                 "UI/Ads/Placeholder/Skip", "UI/Ads/Placeholder/Close"},
                p))
            return Tap(Jitter(p, 10));
        if (R(3) == 0) return Tap(Anywhere());
        Idle(5 + R(40));
    }

    void Finger() {
        // A new gesture is planned only when the last one is used up. One begun in the garage
        // therefore runs on into the flight, as a real finger would.
        if (next >= plan.size()) {
            plan.clear();
            next = 0;
            // The result is tested before liftedOff, because that flag is still true on the result
            // screen and would choose flight gestures.
            if (state == GameState::Success || state == GameState::Fail)
                PlanResult();
            else if (liftedOff)
                PlanFlight();
            else
                PlanGarage();
            // The line below reads a step without a bounds check, so a plan must have at least
            // one.
            if (plan.empty()) Idle(1);
        }
        const Step s = plan[next++];
        last = s.at;
        eng().input.Feed(s.down, s.at);
    }

    // ---- the rules -----------------------------------------------------------------------

    // The desk (state:level per slot) and the rocket's mounts, for a failure message.
    std::string Cells() {
        // A slot without a part prints level -1, so "3:2" is state 3 at level 2. A mount is marked
        // "(off)" when its part is missing or inactive. Needs a desk, which Check makes sure of
        // before calling.
        std::ostringstream o;
        for (DeskSlot* s : desk->deskSlots)
            o << static_cast<int>(s->slotState) << ":" << (s->slotPart ? s->slotPart->Level() : -1)
              << " ";
        o << "| ";
        for (RocketSlot* r : eng().FindObjectsOfType<RocketSlot>())
            o << RocketSlot::SlotPositionName(r->slotPosition) << ":"
              << (r->slotPart ? r->slotPart->Level() : -1)
              << (r->slotPart && r->slotPart->gameObject()->activeSelf() ? "" : "(off)") << " ";
        return o.str();
    }
    // Counts the parts and reports broken ones on the way, so Check calls it in flight too, where
    // the count itself is not compared. It uses activeSelf, so hiding a parent object does not
    // change the number.
    long long CountParts() {
        long long n = 0;
        for (DeskSlot* s : desk->deskSlots) {
            // On the desk the slot's state decides. A slot that claims a part is counted even if
            // the part is missing, hidden or has a bad level, and those are reported as faults.
            if (!s || !IsPart(s->slotState)) continue;
            ++n;
            const int level = s->slotPart ? s->slotPart->Level() : 0;
            if (level < 1 || level > RocketPart::MaxLevel())
                Fault("desk slot " + std::to_string(desk->IndexOf(s)) + " holds level " +
                      std::to_string(level));
            if (!s->slotPart || !s->slotPart->gameObject()->activeSelf())
                Fault("desk slot " + std::to_string(desk->IndexOf(s)) +
                      " holds a part it does not show");
        }
        for (RocketSlot* r : eng().FindObjectsOfType<RocketSlot>()) {
            if (!r->slotPart) continue;
            const int level = r->slotPart->Level();
            // Level 0 is valid here, unlike on the desk: a mount keeps its part object when empty.
            // It counts only from level 1 up and while active.
            if (level < 0 || level > RocketPart::MaxLevel())
                Fault("rocket mount " + RocketSlot::SlotPositionName(r->slotPosition) +
                      " holds level " + std::to_string(level));
            if (level >= 1 && r->slotPart->gameObject()->activeSelf()) ++n;
        }
        return n;
    }

    void Check() {
        auto* cm = CurrencyManager::Instance;
        if (cm && cm->Money() < 0) Fault("money is " + std::to_string(cm->Money()));
        if (cm && cm->Diamonds() < 0) Fault("diamonds are " + std::to_string(cm->Diamonds()));
        for (auto [from, to] : moves) Fault("state " + ToString(from) + " -> " + ToString(to));
        moves.clear();

        auto* m = InstanceManager::Managers::instance;
        // Null while a scene is being replaced; the branch below treats that as a change of desk
        // too.
        DeskController* now = m ? m->deskController : nullptr;
        // The sound link is set by the scene's audio: hear it through the counter again.
        if (!GarageLinks::playSound.target<CueCounter>())
            GarageLinks::playSound = CueCounter{GarageLinks::playSound, &merges, &sells};
        if (now != desk) {  // a new level scene: the desk must hold what the last one left
            desk = now;
            liftedOff = false;
            // Adds 1 for a real desk and 0 when the desk has just gone.
            loads += desk != nullptr;
            boxOpen.assign(desk ? desk->deskSlots.size() : 0, false);
            // What was reported up to this frame is already in the fresh count, so keeping the
            // tallies would count it twice.
            addRaises = noFreeSlot = merges = sells = equips = 0;
            // With no desk yet, atLiftOff is left alone and waits for the next garage.
            if (!desk) return;
            const long long n = CountParts();
            if (atLiftOff >= 0 && n != atLiftOff)
                Fault("the garage loaded " + std::to_string(n) + " parts, " +
                      std::to_string(atLiftOff) + " were there at lift-off; now " + Cells());
            // Cleared so that a later load without a flight before it is not compared with an old
            // number.
            atLiftOff = -1;
            expected = n;
            for (size_t i = 0; i < desk->deskSlots.size(); ++i)
                boxOpen[i] = desk->deskSlots[i]->lootBox &&
                             desk->deskSlots[i]->lootBox->gameObject()->activeSelf();
            return;
        }
        if (!desk) return;
        // An opened loot box spawns its part through the desk like a bought one.
        int opened = 0;
        for (size_t i = 0; i < desk->deskSlots.size(); ++i) {
            const bool open = desk->deskSlots[i]->lootBox &&
                              desk->deskSlots[i]->lootBox->gameObject()->activeSelf();
            // Only plain loot boxes are watched. A VIP box raises its own event, already in
            // addRaises, and watching it here would count its part twice.
            if (boxOpen[i] && !open) ++opened;
            boxOpen[i] = open;
        }
        const long long n = CountParts();
        // For example, two requests and one opened box with one "no free slot" message make 2 + 1
        // - 1 = 2 new parts.
        const int spawns = addRaises + opened - noFreeSlot;
        spawned += spawns;
        mergedAway += merges;
        sold += sells;
        if (liftedOff) {
            // In flight the rocket is the flight's; the desk can still change (a box opened
            // just before lift-off, the landing's merges) and the next garage must show it.
            if (atLiftOff < 0) atLiftOff = expected;
            // The first frame after lift-off starts from the garage's expected count, then the
            // desk's changes are added: 9 parts, one box opened and two merges leave 8 for the
            // next garage to load.
            atLiftOff += spawns - merges - sells;
        } else if (equips > 0 || rebase > 0) {
            // Another rocket brings its own mounts; they read their saved parts in the frame
            // after it is made.
            rebase = equips > 0 ? 1 : rebase - 1;
            // The real count is accepted in the frame of the change, which sets rebase to 1, and
            // in the next, which takes it back to 0. After that the ledger is strict again.
            expected = n;
        } else {
            // A merge takes one off, since two parts become one, and so does a sale: 5 parts with
            // one merge must count 4.
            expected += spawns - merges - sells;
            if (n != expected) {
                std::ostringstream o;
                o << "parts counted " << n << ", expected " << expected
                  << " (this frame: " << spawns << " spawned, " << merges << " merged, " << sells
                  << " sold); now " << Cells();
                Fault(o.str());
                // Starts again from the real count, so one lost part is not reported a second
                // time.
                expected = n;
            }
        }
        // The tallies cover one frame; left standing, they would enter the next sum again.
        addRaises = noFreeSlot = merges = sells = equips = 0;
    }

    // The order matters: the touch must be fed before the frame that reads it, and the check must
    // see the finished frame. Stops after the first bad frame, so the faults shown are the cause
    // and not what followed from it.
    void Run(long long frames) {
        for (long long f = 0; f < frames && faults.empty(); ++f) {
            Finger();
            app->Frame(kDt);
            Check();
        }
    }

    // Reads the tutorial step from the app's store, so it has to be called while the app exists.
    std::string Summary() const {
        std::ostringstream o;
        o << "seed " << seed << ": " << flights << " flights (" << successes << " success, "
          << fails << " fail, " << landings << " landings), " << loads
          << " level loads, parts spawned " << spawned << ", merged " << mergedAway << ", sold "
          << sold << ", tutorial step " << app->store().GetInt("TutorialState", 0);
        return o.str();
    }
};

// The variable replaces the seed of each test that calls this, so a replay should also pick the
// failing test, whose preferences differ from the others'.
uint64_t Seed(uint64_t fallback) {
    return static_cast<uint64_t>(EnvNumber("ORBIT_MONKEY_SEED", static_cast<long long>(fallback)));
}

void Hammer(uint64_t seed, long long frames,
            std::vector<std::pair<std::string, std::string>> prefs) {
    // Lives until the end of the function, so its destructor clears the shared state before
    // another test starts.
    Monkey monkey(seed, std::move(prefs));
    monkey.Run(frames);
    std::cout << "[ monkey   ] " << monkey.Summary() << ", " << frames << " frames\n";
    std::string all;
    for (const auto& f : monkey.faults) all += "\n  " + f;
    EXPECT_TRUE(monkey.faults.empty()) << "replay with ORBIT_MONKEY_SEED=" << seed << all;
}

}  // namespace

// Starts with money and diamonds, so buying is possible from the first frames. The default 5000
// frames are about 83 seconds of play.
TEST(RandomTouch, PastTheTutorialEveryFrameKeepsTheRules) {
    Hammer(Seed(20261), EnvNumber("ORBIT_MONKEY_FRAMES", 5000),
           {{"TutorialState", "int:10"},
            {"isMergeFinished", "int:1"},
            {"totalCurrency", "string:5000"},
            {"totalDiamond", "string:200"}});
}

// A rocket strong enough to land on the first planet: landings, the discovery popup and the
// merges the landing makes on the desk.
TEST(RandomTouch, LandingRocketEveryFrameKeepsTheRules) {
    // Slots 0 and 5 hold the same type at the same level, which gives the desk a pair to merge.
    // The default 3000 frames are 50 seconds of play.
    Hammer(Seed(1), EnvNumber("ORBIT_MONKEY_FRAMES", 3000),
           {{"TutorialState", "int:10"},
            {"isMergeFinished", "int:1"},
            {"MergeLevel", "int:2"},
            {"Center", "int:2"},
            {"BottomLeft", "int:2"},
            {"BottomRight", "int:2"},
            {"MiddleLeft1", "int:2"},
            {"MiddleRight1", "int:2"},
            {"FuelTank", "int:2"},
            {"SlotType0", "int:3"},
            {"SlotLevel0", "int:1"},
            {"SlotType5", "int:3"},
            {"SlotLevel5", "int:1"},
            {"totalCurrency", "string:300"}});
}

// No preferences at all, so the tutorial has to be passed by the random finger, helped by the taps
// PlanGarage aims at the tutorial hand.
TEST(RandomTouch, FromAFreshSaveThroughTheTutorialEveryFrameKeepsTheRules) {
    Hammer(Seed(20262), EnvNumber("ORBIT_MONKEY_FRAMES", 2500), {});
}

// Found by the random touches (seed 20261): a booster taken off a mount that the rocket starts
// with came back after the next scene load, while the desk kept it too.
TEST(RandomTouch, BoosterTakenOffAStartingMountStaysOffAfterAReload) {
    // A missing value and a saved 0 must be told apart: with none the mount shows the booster it
    // starts with, with 0 it stays empty, and with 3 it shows the saved part.
    struct Case {
        const char* saved;  // the saved level of the Center mount, or null for none
        bool shown;
    } cases[] = {{nullptr, true}, {"int:0", false}, {"int:3", true}};
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> prefs = {{"TutorialState", "int:10"}};
        if (c.saved) prefs.emplace_back("Center", c.saved);
        Monkey monkey(1, prefs);
        // Frames are run directly, without Finger or Check, so that no touch can move the booster
        // before it is looked at.
        for (int i = 0; i < 10; ++i) monkey.app->Frame(kDt);
        RocketSlot* center = nullptr;
        for (RocketSlot* r : monkey.eng().FindObjectsOfType<RocketSlot>())
            if (r->slotPosition == RocketSlot::SlotPosition::Center) center = r;
        // An assertion that ends the test here, because the lines below go through these pointers.
        ASSERT_NE(center, nullptr);
        ASSERT_NE(center->slotPart, nullptr);
        EXPECT_EQ(center->slotPart->gameObject()->activeSelf(), c.shown)
            << (c.saved ? c.saved : "none");
        // Visibility and level must agree: a hidden part that kept a level could still be saved or
        // counted as present.
        EXPECT_EQ(center->slotPart->Level() > 0, c.shown) << (c.saved ? c.saved : "none");
    }
}
