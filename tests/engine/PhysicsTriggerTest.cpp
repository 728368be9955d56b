// Trigger contacts: enter once per contact, again after leaving, safe against callbacks that
// deactivate or destroy what they touch.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "engine/SphereCollider.h"

using namespace engine;

namespace {

// Logs the name of each collider its object is told about, in call order, then runs an optional
// hook. The hook is how tests destroy or deactivate objects in the middle of a physics step.
class Recorder : public Component {
public:
    std::vector<std::string> seen;
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* other) override {
        // The name is stored before the hook runs, so the log is complete even when the hook
        // destroys or switches off the other object.
        seen.push_back(other->name());
        // Calling an empty std::function throws, and most tests set no hook.
        if (onEnter) onEnter(other);
    }
};

struct Trigger : ::testing::Test {
    Engine engine;
    // One frame of 0.02 s is exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    // A trigger sphere left at the origin, so a position given to Rocket is also its offset from
    // the planet's centre. The collider is reached later through GetComponent.
    Recorder* Planet(float radius = 5) {
        auto* go = NewObject("Planet");
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = true;
        return go->AddComponent<Recorder>();
    }
    // A solid unit box, so of a planet and a rocket only the planet is a trigger; both carry a
    // recorder because both sides of a contact are told.
    Recorder* Rocket(const std::string& name, Vec3 pos) {
        auto* go = NewObject(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<Recorder>();
    }
};

}  // namespace

TEST_F(Trigger, EnterFiresOncePerContactAndAgainAfterReentry) {
    auto* planet = Planet();
    auto* rocket = Rocket("Rocket", {0, 20, 0});
    Step(3);
    EXPECT_TRUE(planet->seen.empty());
    rocket->transform()->SetPosition({0, 5.2f, 0});  // the box's lower face reaches into the sphere
    // The lower face is at 5.2 - 0.5 = 4.7, inside the radius of 5. A single step informs both
    // sides.
    Step();
    EXPECT_EQ(planet->seen, std::vector<std::string>{"Rocket"});
    EXPECT_EQ(rocket->seen, std::vector<std::string>{"Planet"});
    Step(5);
    EXPECT_EQ(planet->seen.size(), 1u) << "staying inside is one contact";
    rocket->transform()->SetPosition({0, 20, 0});
    // This step is needed for physics to see the two apart. Moving out and back between two steps
    // would look like one unbroken contact.
    Step();
    rocket->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(planet->seen.size(), 2u) << "leaving and entering again is a new contact";
    planet->GetComponent<SphereCollider>()->SetEnabled(false);
    // Again a step with the trigger off, so that the old contact is dropped before it is switched
    // back on.
    Step();
    planet->GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(planet->seen.size(), 3u) << "a trigger switched back on touches anew";
    EXPECT_EQ(rocket->seen.size(), 3u);
}

TEST_F(Trigger, DisabledComponentsAreNotCalledAndTwoTriggersTouchOnce) {
    auto* planet = Planet();
    // A second recorder on the planet's own object: the enabled one must be called and this one
    // passed over.
    auto* quiet = planet->gameObject()->AddComponent<Recorder>();
    quiet->SetEnabled(false);
    auto* detector = NewObject("Detector");
    auto* ds = detector->AddComponent<SphereCollider>();
    ds->isTrigger = true;
    ds->radius = 1;
    auto* dr = detector->AddComponent<Recorder>();
    Step();
    // Both spheres are triggers centred on the origin, so the pair could be found from either
    // side. One entry in each log shows that it is reported once.
    EXPECT_EQ(planet->seen, std::vector<std::string>{"Detector"});
    EXPECT_EQ(dr->seen, std::vector<std::string>{"Planet"});
    EXPECT_TRUE(quiet->seen.empty());
}

TEST_F(Trigger, ColliderOverlapShapes) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        bool sphere;  // the second shape: sphere (radius 0.5) or unit box
        // The planet has radius 1. A box at 1.4 has its face at 0.9, inside; at 1.6 it is at 1.1,
        // outside, but turned by 45 degrees its corner reaches 1.6 - 0.707 = 0.893. The diagonal
        // box has its corner at (0.75, 0.75), about 1.06 away, though its bounds overlap the
        // sphere's.
        Vec3 pos, euler, scale;
        // Exact touch counts: 1 + 0.5 = 1.5 is touching. The scaled sphere takes its largest axis,
        // 0.5 x 4 = 2, so it reaches the planet from up to 3 units away.
        bool touching;
    } cases[] = {
        {"box face inside", false, {1.4f, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        {"box face outside", false, {1.6f, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
        {"box corner turned in", false, {1.6f, 0, 0}, {0, 45, 0}, {1, 1, 1}, true},
        {"box corner just short", false, {1 + s + 0.01f, 0, 0}, {0, 45, 0}, {1, 1, 1}, false},
        {"box corner diagonal", false, {1.25f, 1.25f, 0}, {0, 0, 0}, {1, 1, 1}, false},
        {"scaled box reaches", false, {2.4f, 0, 0}, {0, 0, 0}, {3, 1, 1}, true},
        {"sphere touching", true, {1.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
        {"sphere apart", true, {1.6f, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
        {"scaled sphere", true, {2.9f, 0, 0}, {0, 0, 0}, {1, 4, 1}, true},
    };
    auto* planet = NewObject("A")->AddComponent<SphereCollider>();
    planet->radius = 1;
    for (const Case& c : cases) {
        auto* go = NewObject("B");
        go->transform()->SetPosition(c.pos);
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        // The two branches have different pointer types; casting one to the common base lets the
        // conditional expression convert the other.
        Collider* other = c.sphere ? static_cast<Collider*>(go->AddComponent<SphereCollider>())
                                   : go->AddComponent<BoxCollider>();
        // Asked from both sides, since the answer must not depend on which shape does the test.
        EXPECT_EQ(planet->Intersects(*other), c.touching) << c.what;
        EXPECT_EQ(other->Intersects(*planet), c.touching) << c.what;
        go->SetActive(false);
    }
    // Two boxes: a turned one whose corner reaches into a plain one.
    auto* a = NewObject("BoxA")->AddComponent<BoxCollider>();
    auto* bgo = NewObject("BoxB");
    bgo->transform()->SetPosition({1.05f, 0, 0});
    auto* b = bgo->AddComponent<BoxCollider>();
    // The faces are 1.05 - 1 = 0.05 apart. Turned by 45 degrees, the corner comes to 1.05 - 0.707
    // = 0.343, inside BoxA's face at 0.5.
    EXPECT_FALSE(a->Intersects(*b));
    bgo->transform()->SetEulerAngles({0, 45, 0});
    EXPECT_TRUE(a->Intersects(*b));
    bgo->transform()->SetEulerAngles({0, 0, 0});
    // An overlap of only 0.01 on y and z is enough, as the boxes then overlap on all three axes.
    bgo->transform()->SetPosition({0.5f, 0.99f, 0.99f});
    EXPECT_TRUE(a->Intersects(*b));
}

TEST_F(Trigger, CallbackThatDestroysTheOtherObjectIsSafe) {
    auto* planet = Planet();
    planet->onEnter = [](Collider* other) { Destroy(other->gameObject()); };
    auto* first = Rocket("First", {0, 1, 0});
    auto* second = Rocket("Second", {0, -1, 0});
    // A Ref turns false once its object is destroyed. The raw pointers first and second must not
    // be used after the step, so the outcome is read through these.
    Ref<GameObject> firstRef(first->gameObject()), secondRef(second->gameObject());
    Step();
    // Destroying First inside its own callback must not lose Second's contact, which was found in
    // the same step.
    EXPECT_EQ(planet->seen, (std::vector<std::string>{"First", "Second"}));
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
    Step(3);
    EXPECT_EQ(planet->seen.size(), 2u);
    EXPECT_EQ(engine.physics().colliders().size(), 1u);
}

TEST_F(Trigger, CallbackThatDeactivatesPendingContactsSkipsThemUntilTheyTouchAgain) {
    auto* planet = Planet();
    auto* first = Rocket("First", {0, 1, 0});
    auto* second = Rocket("Second", {0, -1, 0});
    // Runs during First's contact, while Second's is still waiting, and switches both objects off,
    // so it tests the current contact and a pending one at once.
    planet->onEnter = [&](Collider*) {
        first->gameObject()->SetActive(false);
        second->gameObject()->SetActive(false);
    };
    Step();
    EXPECT_EQ(planet->seen, std::vector<std::string>{"First"})
        << "the second contact went with its object";
    EXPECT_TRUE(first->seen.empty()) << "an object switched off inside the call hears nothing more";
    EXPECT_TRUE(second->seen.empty());
    planet->onEnter = nullptr;
    first->gameObject()->SetActive(true);
    second->gameObject()->SetActive(true);
    Step();
    // First is entered a second time because it was switched off in between. Second shows up once:
    // its skipped contact was not remembered as already reported.
    EXPECT_EQ(planet->seen, (std::vector<std::string>{"First", "First", "Second"}));
    EXPECT_EQ(second->seen, std::vector<std::string>{"Planet"});
}

TEST_F(Trigger, CallbackThatDestroysItsOwnTriggerIsSafe) {
    auto* planet = Planet();
    // The hook destroys the very object whose recorder is running it, so the step must still be
    // able to finish the contact.
    planet->onEnter = [planet](Collider*) { Destroy(planet->gameObject()); };
    auto* rocket = Rocket("Rocket", {0, 1, 0});
    Step(2);
    // The rocket hears of the planet after Destroy was called on it and can still read its name.
    // Deactivating, as in the test above, silences the rest instead.
    EXPECT_EQ(rocket->seen, std::vector<std::string>{"Planet"});
    EXPECT_EQ(engine.physics().colliders().size(), 1u);
}

// Many colliders moving about in a tall column (as in a flight, stacked up): the contacts the
// step finds, and the order it calls them in, are those of a plain loop over every trigger and
// every other collider in the order they were enabled.
TEST_F(Trigger, EntersMatchAPlainLoopOverEveryPairAmongManyMovingColliders) {
    // A fixed seed lets a failing step be run again. The distribution's results may differ between
    // standard libraries, so the test compares with a loop and not with stored results.
    std::mt19937 rng(3);
    auto pick = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    std::vector<std::string> log;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = NewObject("c" + std::to_string(i));
        go->transform()->SetPosition(Vec3(pick(-3, 3), pick(0, 60), pick(-1, 1)));
        go->transform()->SetEulerAngles(Vec3(0, 0, pick(0, 90)));
        Collider* c = nullptr;
        // The divisors 3 and 4 mix the kinds: both spheres and boxes occur as triggers and as
        // solids. Some boxes may be up to 12 wide, so that colliders of very different size meet.
        if (i % 3 == 0) {
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = pick(0.3f, 3);
            c = s;
        } else {
            auto* b = go->AddComponent<BoxCollider>();
            b->size = Vec3(pick(0.5f, i % 7 == 0 ? 12 : 3), pick(0.5f, 3), pick(0.5f, 2));
            c = b;
        }
        c->isTrigger = i % 4 == 0;
        auto* rec = go->AddComponent<Recorder>();
        // All recorders write to one log, so the order of calls across objects is checked too.
        // "c0<c4" means that c0 was told of c4.
        rec->onEnter = [&log, go](Collider* other) {
            log.push_back(go->name() + "<" + other->name());
        };
        objects.push_back(go);
    }
    // The pairs that touched in the previous step; only a pair not in here counts as an enter.
    std::set<std::pair<uint64_t, uint64_t>> contacts;
    size_t total = 0;
    for (int step = 0; step < 150; ++step) {
        // About a third of the objects move per step, so some contacts last while others begin or
        // end.
        for (GameObject* go : objects)
            if (pick(0, 1) < 0.3f)
                go->transform()->SetPosition(go->transform()->position() +
                                             Vec3(pick(-1, 1), pick(-1.5f, 1.5f), 0));
        // The plain loop.
        std::vector<std::string> expected;
        std::set<std::pair<uint64_t, uint64_t>> touching;
        // The expectation is worked out before the step from the same positions the step will see.
        const std::vector<Collider*> all = engine.physics().colliders();
        for (size_t t = 0; t < all.size(); ++t) {
            if (!all[t]->isTrigger) continue;
            for (size_t o = 0; o < all.size(); ++o) {
                // A pair of two triggers is taken once, from the one earlier in the list. A solid
                // is never the outer collider, so it must be looked at even when it comes before
                // the trigger.
                if (o == t || (all[o]->isTrigger && o < t)) continue;
                if (all[t]->gameObject() == all[o]->gameObject() || !all[t]->Intersects(*all[o]))
                    continue;
                const uint64_t a = all[t]->id(), b = all[o]->id();
                // The smaller id goes first, so a pair has the same key whichever side found it.
                const auto key = a < b ? std::pair(a, b) : std::pair(b, a);
                // Recorded before the check for old contacts; otherwise a lasting contact would
                // drop out of the set and be expected again one step later.
                touching.insert(key);
                if (contacts.count(key)) continue;
                // The trigger in the outer loop is told first, then its partner, and the engine
                // has to call them in this order.
                expected.push_back(all[t]->name() + "<" + all[o]->name());
                expected.push_back(all[o]->name() + "<" + all[t]->name());
            }
        }
        // Replaced, not merged, so a pair that has parted is forgotten and can enter again.
        contacts = touching;
        log.clear();
        Step();
        ASSERT_EQ(log, expected) << "step " << step;
        total += log.size();
    }
    // Two empty logs would also be equal, so the test demands that enough contacts really took
    // place.
    EXPECT_GT(total, 100u) << "the colliders meet often enough to tell";
}
