// The runtime's lifecycle order, deferred destroys, activation and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"

using namespace engine;

namespace {

// Components append their hook calls to this shared log, and the tests compare it with the exact
// order they expect. The fixture clears it before each test, and many tests clear it again so that
// only the step under test is recorded. Step runs whole frames of 1/60 s, in which starts,
// updates, coroutine resumes, deferred destroys and scene loads take place. Objects come from free
// functions such as NewObject, which need the fixture's engine to be alive.
std::vector<std::string> g_log;

// Logs the hooks that mark a change of state but only counts updates, so the expected logs don't
// depend on how many frames have run.
class Probe : public Component {
public:
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    int updates = 0;
};

struct Lifecycle : ::testing::Test {
    Engine engine;
    void SetUp() override { g_log.clear(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60);
    }
};

}  // namespace

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    auto* go = NewObject("A");
    auto* p = go->AddComponent<Probe>("a");
    // Both hooks run inside AddComponent, before any frame, while Start waits for the first one.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    EXPECT_EQ(p->updates, 0);
    Step();
    EXPECT_EQ(g_log.back(), "a.Start");
    EXPECT_EQ(p->updates, 1);
}

TEST_F(Lifecycle, TemplateBuildDefersAwakeToBuildEndInAddOrder) {
    Instantiate([&](Transform* parent) {
        auto* root = NewObject("Root", parent);
        root->AddComponent<Probe>("r");
        auto* child = NewObject("Child", root->transform());
        child->AddComponent<Probe>("c");
        // Still inside the build function: the components exist, but none has been woken yet.
        EXPECT_TRUE(g_log.empty());
        return root;
    });
    // Each component gets Awake and OnEnable together before the next one's turn; it is not all
    // Awakes first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(Lifecycle, SetActiveFalseDisablesTreeAndStopsRoutinesButEnabledFalseKeepsThem) {
    auto* root = NewObject("Root");
    auto* child = NewObject("Child", root->transform());
    auto* p = child->AddComponent<Probe>("c");
    int ticks = 0;
    // The lambda is kept in a local because a coroutine made from it reads its captures through
    // the lambda object, which must still exist whenever the routine resumes.
    auto counter = [&ticks]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    p->StartCoroutine(counter());
    Step(2);
    // Starting runs the routine at once up to its first wait, which is tick 1; the two frames add
    // 2 more.
    EXPECT_EQ(ticks, 3);
    p->SetEnabled(false);
    Step(2);
    EXPECT_EQ(ticks, 5) << "disabling the component keeps its routines";
    EXPECT_EQ(p->updates, 2);
    // Enabled again first, so that deactivating the root has an enabled component to send
    // OnDisable to.
    p->SetEnabled(true);
    root->SetActive(false);
    EXPECT_EQ(g_log.back(), "c.OnDisable");
    Step(2);
    EXPECT_EQ(ticks, 5) << "deactivating the object stops them";
    EXPECT_EQ(engine.RoutineCount(), 0u);
    g_log.clear();
    root->SetActive(true);
    // Awake belongs to the first activation only and is not repeated.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    auto* go = NewObject("A");
    go->SetActive(false);
    go->AddComponent<Probe>("a");
    // A frame passes to show that an inactive object gets neither Awake nor Start from it.
    Step();
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToFrameEndAndRefsGoNull) {
    auto* root = NewObject("Root");
    auto* p = root->AddComponent<Probe>("r");
    NewObject("Child", root->transform())->AddComponent<Probe>("c");
    Ref<Probe> ref(p);
    // Lets Start happen before the log is cleared, so that only the teardown is recorded.
    Step();
    g_log.clear();
    Destroy(root);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Step();
    EXPECT_FALSE(ref);
    // The whole tree is disabled first, parent before child, and only then do the OnDestroy calls
    // begin. In its OnDestroy a component can thus rely on the others in its tree being disabled
    // already.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable", "c.OnDisable", "r.OnDestroy",
                                               "c.OnDestroy"}));
    EXPECT_EQ(engine.Find("Root"), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObjectAndTheOthers) {
    auto* go = NewObject("A");
    auto* gone = go->AddComponent<Probe>("gone");
    go->AddComponent<Probe>("kept");
    Ref<Probe> ref(gone);
    Step();
    g_log.clear();
    Destroy(gone);
    Step();  // the runtime frees the component and then updates its object's records
    EXPECT_FALSE(ref);
    EXPECT_EQ(g_log, (std::vector<std::string>{"gone.OnDisable", "gone.OnDestroy"}));
    ASSERT_EQ(engine.Find("A"), go);
    // Both components have the same type, so the lookup must now skip the freed one and find the
    // one that is left.
    ASSERT_NE(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(go->GetComponent<Probe>()->tag, "kept");
}

TEST_F(Lifecycle, DestroyTwiceAndDestroyFromOnDestroyAreSafe) {
    struct Chain : Component {
        GameObject* other = nullptr;
        void OnDestroy() override {
            // Runs while the engine is already destroying objects, so the request arrives in the
            // middle of that work.
            if (other) Destroy(other);
        }
    };
    auto* a = NewObject("A");
    auto* b = NewObject("B");
    a->AddComponent<Chain>()->other = b;
    Destroy(a);
    Destroy(a);
    Step();
    // One frame is enough for both: B, asked for only from A's OnDestroy, goes in the same pass.
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Probe* made = nullptr;
        void Update() override {
            if (!made) made = gameObject()->AddComponent<Probe>("late");
        }
    };
    auto* s = NewObject("S")->AddComponent<Spawner>();
    Step();
    ASSERT_NE(s->made, nullptr);
    // Added from within an Update, the new component waits, even though the frame it was made in
    // was still running.
    EXPECT_EQ(s->made->updates, 0);
    Step();
    EXPECT_EQ(s->made->updates, 1);
}

TEST_F(Lifecycle, SceneLoadCompletesNextFrameAndKeepsDontDestroyOnLoad) {
    int builds = 0;
    engine.RegisterScene(0, "boot", [&] {
        auto* keep = NewObject("Keep");
        // Takes this root out of the scene's own objects, so later loads leave it alone.
        DontDestroyOnLoad(keep);
        NewObject("BootOnly");
    });
    engine.RegisterScene(1, "level", [&] {
        ++builds;
        NewObject("Level")->AddComponent<Probe>("lvl");
    });
    engine.LoadScene(0);
    Step();
    engine.LoadScene(1);
    // LoadScene only files the request; the old scene stays active until the next frame.
    EXPECT_EQ(engine.activeScene(), 0);
    Step();
    EXPECT_EQ(engine.activeScene(), 1);
    EXPECT_NE(engine.Find("Keep"), nullptr);
    EXPECT_EQ(engine.Find("BootOnly"), nullptr);
    ASSERT_NE(engine.Find("Level"), nullptr);
    // Loading the scene that is already active is not skipped: the old one is torn down and the
    // build function runs a second time.
    engine.LoadScene(1);
    Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.Roots().size(), 2u) << "the old level is gone, the kept root stays";
    engine.LoadScene(7);  // unregistered: logged and ignored
    Step();
    EXPECT_EQ(engine.activeScene(), 1);
}

TEST_F(Lifecycle, RoutineWaitsScaledAndUnscaledSeconds) {
    auto* p = NewObject("A")->AddComponent<Probe>();
    std::vector<std::string> marks;
    auto waitScaled = [&]() -> Routine {
        co_await WaitForSeconds{0.5f};
        marks.push_back("scaled");
    };
    auto waitReal = [&]() -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        marks.push_back("real");
    };
    // At half speed, 0.5 s of scaled time takes 1 s of real time, or 60 frames, while the
    // real-time wait ends after 30. The steps of 29, 1 and 30 frames check both sides of the first
    // limit and then the second.
    Time::SetTimeScale(0.5f);
    p->StartCoroutine(waitScaled());
    p->StartCoroutine(waitReal());
    Step(29);
    EXPECT_TRUE(marks.empty());
    Step(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"real"}));
    Step(30);
    EXPECT_EQ(marks, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Lifecycle, NestedRoutineAndStopFromInside) {
    auto* p = NewObject("A")->AddComponent<Probe>();
    std::vector<int> order;
    // Captured by reference and filled in below. The routine first uses it after a frame's wait,
    // by which time StartCoroutine has returned the handle.
    RoutineHandle self;
    auto inner = [&]() -> Routine {
        order.push_back(1);
        co_await NextFrame{};
        order.push_back(2);
    };
    auto outer = [&]() -> Routine {
        // The inner routine runs as part of this one: 1 is pushed at the start, 2 a frame later,
        // and then the outer one goes on to 3 without a further wait.
        co_await inner();
        order.push_back(3);
        // Stopping itself doesn't cut the body off here; it runs on to the next wait and is never
        // resumed from it, so 99 is not pushed.
        p->StopCoroutine(self);
        co_await NextFrame{};
        order.push_back(99);
    };
    self = p->StartCoroutine(outer());
    EXPECT_TRUE(self.IsRunning());
    Step(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(Lifecycle, EndOfFrameRunsAfterDraw) {
    auto* p = NewObject("A")->AddComponent<Probe>();
    std::vector<std::string> seq;
    auto r = [&]() -> Routine {
        co_await EndOfFrame{};
        seq.push_back("end");
    };
    p->StartCoroutine(r());
    // The callback is the frame's draw step, logged to show on which side of it the routine
    // resumes.
    engine.Frame(1.f / 60, [&] { seq.push_back("draw"); });
    EXPECT_EQ(seq, (std::vector<std::string>{"draw", "end"}));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = NewObject("F")->AddComponent<Fixed>();
    Step(1);  // Start
    // Drops whatever the first frame added, so the count covers only the 50 frames below.
    f->steps = 0;
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    // Frames of 0.02 s match the fixed step, so each brings one FixedUpdate.
    EXPECT_EQ(f->steps, 50);
    Time::SetTimeScale(0);
    // With the time scale at 0 frames still run, but no scaled time passes and no fixed step comes
    // due.
    Step(10);
    EXPECT_EQ(f->steps, 50);
}

namespace {

// Components with different sets of per-frame hooks, logging each call.
class UpdateOnly : public Component {
public:
    std::string tag;
    explicit UpdateOnly(std::string t) : tag(std::move(t)) {}
    void Update() override { g_log.push_back(tag + ".U"); }
};
class LateOnly : public Component {
public:
    std::string tag;
    explicit LateOnly(std::string t) : tag(std::move(t)) {}
    void LateUpdate() override { g_log.push_back(tag + ".L"); }
};
// Has all three per-frame hooks, and can enable another component in the middle of the Update
// walk.
class AllHooks : public Component {
public:
    std::string tag;
    Component* wake = nullptr;  // enabled from this one's Update
    explicit AllHooks(std::string t) : tag(std::move(t)) {}
    void FixedUpdate() override { g_log.push_back(tag + ".F"); }
    void Update() override {
        g_log.push_back(tag + ".U");
        // Cleared after use, so the other component is enabled just once.
        if (wake) wake->SetEnabled(true), wake = nullptr;
    }
    void LateUpdate() override { g_log.push_back(tag + ".L"); }
};
// Overrides nothing. It stands between the others in enable order to show that a class without
// hooks doesn't disturb the walk.
class NoHooks : public Component {};

}  // namespace

TEST_F(Lifecycle, PerFrameHooksRunInEnableOrderWhateverHooksEachClassHas) {
    // Matches the fixed step to the frame length, so that each frame holds exactly one
    // FixedUpdate.
    engine.time.fixedDeltaTime = 1.f / 60;
    auto* a = NewObject("a")->AddComponent<UpdateOnly>("a");
    NewObject("n")->AddComponent<NoHooks>();
    auto* b = NewObject("b")->AddComponent<AllHooks>("b");
    auto* c = NewObject("c")->AddComponent<LateOnly>("c");
    auto* d = NewObject("d")->AddComponent<UpdateOnly>("d");
    auto* late = NewObject("late")->AddComponent<AllHooks>("e");
    // Disabled before the first frame, so nothing from "e" may show up until b wakes it.
    late->SetEnabled(false);
    // Two frames: the second runs after the classes without a hook have left its walk.
    for (int frame = 0; frame < 2; ++frame) {
        g_log.clear();
        engine.Frame(1.f / 60);
        // The hooks run in phases, all fixed updates, then updates, then late updates, and within
        // a phase in enable order. A component is missing from the phases it has no hook for.
        EXPECT_EQ(g_log, (std::vector<std::string>{"b.F", "a.U", "b.U", "d.U", "b.L", "c.L"}))
            << "frame " << frame;
    }
    // Switched off and on again, a component goes to the end of every hook's order.
    a->SetEnabled(false);
    // a is enabled anew before b, so the update order turns from a, b, d into d, a, b. In the late
    // phase b now follows c, which was not touched.
    a->SetEnabled(true);
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    g_log.clear();
    engine.Frame(1.f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.F", "d.U", "a.U", "b.U", "c.L", "b.L"}));
    // Enabled by another's Update: not walked until the next frame, then last.
    b->wake = late;
    g_log.clear();
    engine.Frame(1.f / 60);
    // Even LateUpdate, which comes after the Update that enabled it, leaves "e" out in this frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.F", "d.U", "a.U", "b.U", "c.L", "b.L"}));
    g_log.clear();
    engine.Frame(1.f / 60);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.F", "e.F", "d.U", "a.U", "b.U", "e.U", "c.L",
                                               "b.L", "e.L"}));
    // A component destroyed during the frame is not called again.
    Destroy(d->gameObject());
    // This frame carries out the destroy; the log is cleared after it, so the check covers the
    // first full frame without d.
    engine.Frame(1.f / 60);
    g_log.clear();
    engine.Frame(1.f / 60);
    // Only d.U is gone; the others keep their places.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"b.F", "e.F", "a.U", "b.U", "e.U", "c.L", "b.L", "e.L"}));
    (void)c;
}
