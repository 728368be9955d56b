// Game events: listener order, subscription handles (their own entry, moves, changes during a
// raise, outliving the event or its clearing), the destroy callback, the second family's
// before/after callbacks, and the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventManager.h"
#include "game/core/EventNames.h"
#include "game/core/Subscriptions.h"
#include "game/core/TestGameAction.h"

using namespace Orrinth::Core;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::GameState;

namespace {

// Exercises events from subscribing through raising to clearing, first on events local to a test,
// then on the shared ones in EventManager. Listeners of the Events tests append a tagged text to
// g_calls, so its contents are the order in which they ran; the fixture empties it before each
// test. Subscribing returns a handle, and the tests end subscriptions from either side: by
// releasing or dropping the handle, or by running the destroy callback on the event. The Hub tests
// finish with EventManager::Destroy(), because those events outlive the test.
std::vector<std::string> g_calls;

struct Recorder {
    std::string tag;
    void OnValue(int v) { g_calls.push_back(tag + ":" + std::to_string(v)); }
};

struct Events : ::testing::Test {
    // Declared before ev, since members are built in that order and ev's constructor takes it.
    Action destroyed;
    GameAction<int> ev{"OnValue", destroyed};
    void SetUp() override { g_calls.clear(); }
};

}  // namespace

TEST_F(Events, ListenersRunInOrderOncePerSubscriptionAndEachHandleEndsItsOwn) {
    Recorder a{"a"}, b{"b"};
    Subscription first = ev.Subscribe(Bind<&Recorder::OnValue>(&a));
    Subscription second = ev.Subscribe(Bind<&Recorder::OnValue>(&b));
    // The same object and method again is a second subscription, not a merge, so one raise calls a
    // twice.
    Subscription again = ev.Subscribe(Bind<&Recorder::OnValue>(&a));
    ev.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    g_calls.clear();
    first.Release();  // the first of the two equal listeners goes, the later one stays
    EXPECT_FALSE(first.active());
    EXPECT_TRUE(again.active());
    ev.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:2", "a:2"}));
    g_calls.clear();
    first.Release();  // twice: nothing more
    Subscription moved = std::move(second);
    EXPECT_FALSE(second.active());
    second.Release();  // a moved-from handle holds nothing
    EXPECT_EQ(ev.ListenerCount(), 2u);
    { Subscription scoped = std::move(again); }  // a handle that dies unsubscribes
    moved = Subscription();                      // assigning over a handle releases what it held
    EXPECT_EQ(ev.ListenerCount(), 0u);
    ev.Raise(3);
    EXPECT_TRUE(g_calls.empty());
}

// What a listener does to the subscriptions while the event is being raised.
TEST_F(Events, ChangesDuringARaise) {
    enum class Act { Nothing, ReleaseSelf, ReleaseLater, ReleaseEarlier, SubscribeNew, ReleaseAll };
    struct Case {
        const char* name;
        Act act;
        // The actor b makes its change during the first raise. A listener released before its turn
        // is skipped at once, so releasing c gives a:1, b:1; one released after its turn has
        // already run, so a:1 stays; a listener added meanwhile waits for the next raise, so n
        // starts with n:2.
        std::vector<std::string> firstRaise, secondRaise;
    } cases[] = {
        {"nothing", Act::Nothing, {"a:1", "b:1", "c:1"}, {"a:2", "b:2", "c:2"}},
        {"releases itself", Act::ReleaseSelf, {"a:1", "b:1", "c:1"}, {"a:2", "c:2"}},
        {"releases a later listener", Act::ReleaseLater, {"a:1", "b:1"}, {"a:2", "b:2"}},
        {"releases an earlier listener",
         Act::ReleaseEarlier,
         {"a:1", "b:1", "c:1"},
         {"b:2", "c:2"}},
        {"subscribes a new listener",
         Act::SubscribeNew,
         {"a:1", "b:1", "c:1"},
         {"a:2", "b:2", "c:2", "n:2"}},
        {"releases every listener", Act::ReleaseAll, {"a:1", "b:1"}, {}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        struct Actor {
            Act act;
            GameAction<int>* ev;
            // Pointers to the handles, because these are still empty when the actor is built and
            // are filled by the Subscribe calls after it.
            Subscription *self, *earlier, *later;
            Subscriptions* added;
            Recorder* fresh;
            bool done = false;
            void OnValue(int v) {
                g_calls.push_back("b:" + std::to_string(v));
                // The change happens once; in the second raise the actor just records its call, so
                // that list shows the settled state.
                if (done) return;
                done = true;
                switch (act) {
                    case Act::Nothing:
                        break;
                    case Act::ReleaseSelf:
                        self->Release();
                        break;
                    case Act::ReleaseLater:
                        later->Release();
                        break;
                    case Act::ReleaseEarlier:
                        earlier->Release();
                        break;
                    case Act::SubscribeNew:
                        *added += ev->Subscribe(Bind<&Recorder::OnValue>(fresh));
                        break;
                    case Act::ReleaseAll:
                        earlier->Release();
                        // Ends the subscription whose callback is running right now; the raise has
                        // to survive that and still skip c afterwards.
                        self->Release();
                        later->Release();
                        break;
                }
            }
        };
        Recorder a{"a"}, cRec{"c"}, fresh{"n"};
        // The handles live for one case and unsubscribe when they die, so ev has no listeners when
        // the next case starts.
        Subscription sa, sb, sc;
        Subscriptions added;
        Actor actor{c.act, &ev, &sb, &sa, &sc, &added, &fresh};
        sa = ev.Subscribe(Bind<&Recorder::OnValue>(&a));
        sb = ev.Subscribe(Bind<&Actor::OnValue>(&actor));
        sc = ev.Subscribe(Bind<&Recorder::OnValue>(&cRec));
        ev.Raise(1);
        EXPECT_EQ(g_calls, c.firstRaise) << c.name;
        g_calls.clear();
        ev.Raise(2);
        // the acting listener records itself only while still subscribed
        EXPECT_EQ(g_calls, c.secondRaise) << c.name;
    }
}

TEST_F(Events, DestroyCallbackClearsAndEventStaysUsable) {
    Recorder a{"a"};
    // Another event built on the same callback after ev; ev must still be cleared when it runs.
    GameAction<> second{"Second", destroyed};
    Subscription before = ev.Subscribe(Bind<&Recorder::OnValue>(&a));
    destroyed();
    // Clearing on the event's side reaches the handle, though nobody called Release on it.
    EXPECT_FALSE(before.active());
    ev.Raise(1);
    EXPECT_TRUE(g_calls.empty());
    Subscription after = ev.Subscribe(Bind<&Recorder::OnValue>(&a));
    before.Release();  // the old handle must not end the equal listener subscribed since
    ev.Raise(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2"}));
}

TEST_F(Events, HandleOutlivingItsEventReleasesNothing) {
    Recorder a{"a"};
    Subscription held;
    {
        GameAction<int> shortLived{"ShortLived"};
        held = shortLived.Subscribe(Bind<&Recorder::OnValue>(&a));
        shortLived.Raise(1);
    }
    EXPECT_FALSE(held.active());
    held.Release();  // would write into the freed event without the weak link
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1"}));
}

TEST_F(Events, ListenerOfDestroyedComponentIsSkipped) {
    struct Handler : engine::Component {
        int calls = 0;
        void OnValue(int) { ++calls; }
    };
    engine::Engine engine;
    auto* go = engine::NewObject("H");
    auto* h = go->AddComponent<Handler>();
    Subscription sub = ev.Subscribe(Bind<&Handler::OnValue>(h));
    ev.Raise(1);
    EXPECT_EQ(h->calls, 1);
    engine::Destroy(go);
    // Runs a frame so that the destruction is carried out before the next raise.
    engine.Frame(1.f / 60);
    ev.Raise(2);  // would call into freed memory without the life check
    // h points to a destroyed component here, so its counter cannot be read; returning from the
    // raise is the check.
    SUCCEED();
}

TEST_F(Events, ThrowingListenerEndsTheRaise) {
    struct Thrower {
        void OnValue(int) { throw std::runtime_error("boom"); }
    } t;
    Recorder after{"after"};
    Subscriptions subs;
    subs += ev.Subscribe(Bind<&decltype(t)::OnValue>(&t));
    subs += ev.Subscribe(Bind<&Recorder::OnValue>(&after));
    // The exception passes through Raise to the caller, and the listener subscribed after the
    // thrower is not reached.
    EXPECT_THROW(ev.Raise(1), std::runtime_error);
    EXPECT_TRUE(g_calls.empty());
}

TEST(TestFamily, RaiseTypesInstallBeforeAndAfterCallbacks) {
    using Base = Orrinth::Test::GameActionBase;
    struct Case {
        // Type 0 runs the callback before the listener, 1 after it, 2 on both sides, and 7 not at
        // all.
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
        Subscription sub = ev.Subscribe(Bind<&L::On>(&l));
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
    Subscription r = registered.Subscribe(Bind<&L::On>(&l));
    Subscription o = loose.Subscribe(Bind<&L::On>(&l));
    destroyed();
    registered.Raise();
    loose.Raise();
    // Both events feed one counter: 0 from the cleared one plus 1 from the loose one. A 2 would
    // mean the callback cleared nothing.
    EXPECT_EQ(l.n, 1);
}

TEST(Hub, AllEventsInCatalogueOrderAndDestroyClearsThem) {
    // The catalogue as Events.inc writes it, so a new event is still one line there.
    const std::vector<std::string> catalogue = {
#define ORBIT_EVENT(name, ...) #name,
#include "game/core/Events.inc"
#undef ORBIT_EVENT
    };
    const auto& all = Orrinth::Manager::AllEvents();
    ASSERT_EQ(all.size(), catalogue.size());
    ASSERT_GT(all.size(), 1u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].name, catalogue[i]) << "entry " << i;
        // The lookup must give the address of the list's own entry, not of a copy.
        EXPECT_EQ(Orrinth::Manager::FindEvent(catalogue[i]), &all[i]) << catalogue[i];
    }
    EXPECT_EQ(EventManager::OnLiftOff.name, "OnLiftOff");
    struct L {
        int n = 0;
        void On() { ++n; }
    } l;
    EventManager::OnIncomeUpgraded.Raise();  // nobody listens: no effect
    Subscription before = EventManager::OnLiftOff.Subscribe(Bind<&L::On>(&l));
    EventManager::Destroy();
    EventManager::OnLiftOff.Raise();
    EXPECT_EQ(l.n, 0);
    Subscription after = EventManager::OnLiftOff.Subscribe(Bind<&L::On>(&l));
    before.Release();  // a handle kept past Destroy() releases nothing
    EventManager::OnLiftOff.Raise();
    EXPECT_EQ(l.n, 1);
    // Ends the subscription from the event's side, so this listener does not stay on the shared
    // event for later tests.
    EventManager::Destroy();
    EXPECT_FALSE(after.active());
}

TEST(Hub, RaiseByNameParsesArgumentsOrNamesTheProblem) {
    struct L {
        std::string got;
        void On(std::string m, engine::Vec2 p, float d) {
            // The casts to int drop the decimals, so the expected text is exact: hi with the point
            // 10,20 and 3 gives hi@10,20/3.
            got = m + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "/" +
                  std::to_string(int(d));
        }
        void State(GameState s) { got = ToString(s); }
    } l;
    // Declared after l, so it is destroyed first and the subscriptions end before the object they
    // call.
    Subscriptions subs;
    subs += EventManager::OnMessageSent.Subscribe(Bind<&L::On>(&l));
    subs += EventManager::OnGameStateChanged.Subscribe(Bind<&L::State>(&l));
    std::string error;
    const auto* msg = Orrinth::Manager::FindEvent("OnMessageSent");
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->signature, "string, vector2, float");
    // The texts map one to one onto the signature; the comma in 10,20 lies inside the single
    // vector2 argument.
    EXPECT_TRUE(msg->raise({"hi", "10,20", "3"}, error)) << error;
    EXPECT_EQ(l.got, "hi@10,20/3");
    EXPECT_TRUE(Orrinth::Manager::FindEvent("OnGameStateChanged")->raise({"Success"}, error));
    EXPECT_EQ(l.got, "Success");
    // Refused for different reasons, such as a vector with one number, an unknown state name,
    // trailing letters after a number, a number too large for 32 bits, and an argument for an
    // event that takes none.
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
        // Emptied so that the message checked below must come from this call.
        error.clear();
        EXPECT_FALSE(Orrinth::Manager::FindEvent(b.event)->raise(b.args, error)) << b.event;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Orrinth::Manager::FindEvent("OnNothing"), nullptr);
    EventManager::Destroy();
}
