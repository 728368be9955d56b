// Game events: listener order and equality, immutable lists during a raise, the destroy
// callback, the second family's before/after callbacks, and the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/EventNames.h"
#include "game/core/TestGameAction.h"

using namespace Orrinth::Core;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

namespace {

std::vector<std::string> g_calls;

struct Recorder {
    std::string tag;
    Orrinth::Core::GameAction<int>* event = nullptr;
    void OnValue(int v) { g_calls.push_back(tag + ":" + std::to_string(v)); }
    void Other(int v) { g_calls.push_back(tag + "-other:" + std::to_string(v)); }
    void Unsubscribe(int v) {
        g_calls.push_back(tag + ":" + std::to_string(v));
        *event -= Bind<&Recorder::Unsubscribe>(this);
        *event += Bind<&Recorder::Other>(this);
    }
};

struct Events : ::testing::Test {
    Action destroyed;
    GameAction<int> ev{"OnValue", destroyed};
    void SetUp() override { g_calls.clear(); }
};

}  // namespace

TEST_F(Events, ListenersRunInOrderOncePerEntryAndUnsubscribeRemovesTheLast) {
    Recorder a{"a"}, b{"b"};
    ev += Bind<&Recorder::OnValue>(&a);
    ev += Bind<&Recorder::OnValue>(&b);
    ev = ev + Bind<&Recorder::OnValue>(&a);
    ev.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    g_calls.clear();
    ev -= Bind<&Recorder::OnValue>(&a);  // rebuilt, equal by object and method
    ev.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "b:2"}));
    g_calls.clear();
    ev -= Bind<&Recorder::Other>(&a);  // never subscribed: unchanged
    ev -= Bind<&Recorder::OnValue>(&b);
    ev -= Bind<&Recorder::OnValue>(&a);
    EXPECT_EQ(ev.ListenerCount(), 0u);
    ev.Raise(3);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Events, ChangesDuringARaiseApplyToLaterRaises) {
    Recorder a{"a", &ev}, b{"b"};
    ev += Bind<&Recorder::Unsubscribe>(&a);
    ev += Bind<&Recorder::OnValue>(&b);
    ev.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1"}));
    g_calls.clear();
    ev.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:2", "a-other:2"}));
}

TEST_F(Events, DestroyCallbackClearsAndEventStaysUsable) {
    Recorder a{"a"};
    GameAction<> second{"Second", destroyed};
    ev += Bind<&Recorder::OnValue>(&a);
    destroyed();
    ev.Raise(1);
    EXPECT_TRUE(g_calls.empty());
    ev += Bind<&Recorder::OnValue>(&a);
    ev.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2"}));
}

TEST_F(Events, ListenerOfDestroyedComponentIsSkipped) {
    struct Handler : engine::Component {
        int calls = 0;
        void OnValue(int) { ++calls; }
    };
    engine::Engine engine;
    auto* go = engine::NewObject("H");
    auto* h = go->AddComponent<Handler>();
    ev += Bind<&Handler::OnValue>(h);
    ev.Raise(1);
    EXPECT_EQ(h->calls, 1);
    engine::Destroy(go);
    engine.Frame(1.f / 60);
    ev.Raise(2);  // would call into freed memory without the life check
    SUCCEED();
}

TEST_F(Events, ThrowingListenerEndsTheRaise) {
    struct Thrower {
        void OnValue(int) { throw std::runtime_error("boom"); }
    } t;
    Recorder after{"after"};
    bool post = false;
    ev.postRaiseAction = [&] { post = true; };
    ev += Bind<&decltype(t)::OnValue>(&t);
    ev += Bind<&Recorder::OnValue>(&after);
    EXPECT_THROW(ev.Raise(1), std::runtime_error);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(post);
}

TEST(TestFamily, RaiseTypesInstallBeforeAndAfterCallbacks) {
    using Base = Orrinth::Test::GameActionBase;
    struct Case {
        int raiseType;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"cb", "listener"}},
        {1, {"listener", "cb"}},
        {2, {"cb", "listener", "cb"}},
        {7, {"listener"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seq;
        struct L {
            std::vector<std::string>* seq;
            void On(int, bool, float, int, int, int, int) { seq->push_back("listener"); }
        } l{&seq};
        Orrinth::Test::GameAction<int, bool, float, int, int, int, int> ev(
            "Seven", [&] { seq.push_back("cb"); }, static_cast<Base::RaiseType>(c.raiseType));
        ev += Bind<&L::On>(&l);
        ev.Raise(1, true, 2.f, 3, 4, 5, 6);
        EXPECT_EQ(seq, c.expected) << "raise type " << c.raiseType;
    }
}

TEST(TestFamily, OnlyEventsBuiltWithTheCallbackAreCleared) {
    Action destroyed;
    struct L {
        int n = 0;
        void On() { ++n; }
    } l;
    Orrinth::Test::GameAction<> registered("A", destroyed);
    Orrinth::Test::GameAction<> loose("B");
    registered += Bind<&L::On>(&l);
    loose += Bind<&L::On>(&l);
    destroyed();
    registered.Raise();
    loose.Raise();
    EXPECT_EQ(l.n, 1);
}

TEST(Hub, AllEventsInCatalogueOrderAndDestroyClearsThem) {
    const auto& all = Orrinth::Manager::AllEvents();
    ASSERT_EQ(all.size(), 80u);
    EXPECT_EQ(all.front().name, "OnParachuteOpen");
    EXPECT_EQ(all.back().name, "OnLevelOver");
    EXPECT_EQ(EventManager::OnLiftOff.name, "OnLiftOff");
    struct L {
        int n = 0;
        void On() { ++n; }
    } l;
    EventManager::OnIncomeUpgraded.Raise();  // nobody listens: no effect
    EventManager::OnLiftOff += Bind<&L::On>(&l);
    EventManager::Destroy();
    EventManager::OnLiftOff.Raise();
    EXPECT_EQ(l.n, 0);
    EventManager::OnLiftOff += Bind<&L::On>(&l);
    EventManager::OnLiftOff.Raise();
    EXPECT_EQ(l.n, 1);
    EventManager::Destroy();
}

TEST(Hub, RaiseByNameParsesArgumentsOrNamesTheProblem) {
    struct L {
        std::string got;
        void On(std::string m, engine::Vec2 p, float d) {
            got = m + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "/" + std::to_string(int(d));
        }
        void State(GameState s) { got = ToString(s); }
    } l;
    EventManager::OnMessageSent += Bind<&L::On>(&l);
    EventManager::OnGameStateChanged += Bind<&L::State>(&l);
    std::string error;
    const auto* msg = Orrinth::Manager::FindEvent("OnMessageSent");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->signature, "string, vector2, float");
    EXPECT_TRUE(msg->raise({"hi", "10,20", "3"}, error)) << error;
    EXPECT_EQ(l.got, "hi@10,20/3");
    EXPECT_TRUE(Orrinth::Manager::FindEvent("OnGameStateChanged")->raise({"Success"}, error));
    EXPECT_EQ(l.got, "Success");
    struct Bad {
        const char* event;
        std::vector<std::string> args;
    } bad[] = {{"OnMessageSent", {"hi", "10", "3"}},
               {"OnGameStateChanged", {"Nowhere"}},
               {"OnScoreChanged", {"12x"}},
               {"OnScoreChanged", {"99999999999"}},
               {"OnLiftOff", {"1"}},
               {"OnRocketSpawned", {"Rocket"}}};
    for (const auto& b : bad) {
        error.clear();
        EXPECT_FALSE(Orrinth::Manager::FindEvent(b.event)->raise(b.args, error)) << b.event;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Orrinth::Manager::FindEvent("OnNothing"), nullptr);
    EventManager::Destroy();
}
