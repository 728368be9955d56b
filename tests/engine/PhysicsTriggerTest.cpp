// Trigger contacts: enter once per contact, again after leaving, safe against callbacks that
// deactivate or destroy what they touch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "engine/SphereCollider.h"

using namespace engine;

namespace {

class Recorder : public Component {
public:
    std::vector<std::string> seen;
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* other) override {
        seen.push_back(other->name());
        if (onEnter) onEnter(other);
    }
};

struct Trigger : ::testing::Test {
    Engine engine;
    // One frame of 0.02 s is exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    Recorder* Planet(float radius = 5) {
        auto* go = NewObject("Planet");
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = true;
        return go->AddComponent<Recorder>();
    }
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
    Step();
    EXPECT_EQ(planet->seen, std::vector<std::string>{"Rocket"});
    EXPECT_EQ(rocket->seen, std::vector<std::string>{"Planet"});
    Step(5);
    EXPECT_EQ(planet->seen.size(), 1u) << "staying inside is one contact";
    rocket->transform()->SetPosition({0, 20, 0});
    Step();
    rocket->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(planet->seen.size(), 2u) << "leaving and entering again is a new contact";
    planet->GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    planet->GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(planet->seen.size(), 3u) << "a trigger switched back on touches anew";
    EXPECT_EQ(rocket->seen.size(), 3u);
}

TEST_F(Trigger, DisabledComponentsAreNotCalledAndTwoTriggersTouchOnce) {
    auto* planet = Planet();
    auto* quiet = planet->gameObject()->AddComponent<Recorder>();
    quiet->SetEnabled(false);
    auto* detector = NewObject("Detector");
    auto* ds = detector->AddComponent<SphereCollider>();
    ds->isTrigger = true;
    ds->radius = 1;
    auto* dr = detector->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(planet->seen, std::vector<std::string>{"Detector"});
    EXPECT_EQ(dr->seen, std::vector<std::string>{"Planet"});
    EXPECT_TRUE(quiet->seen.empty());
}

TEST_F(Trigger, ColliderOverlapShapes) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        bool sphere;  // the second shape: sphere (radius 0.5) or unit box
        Vec3 pos, euler, scale;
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
        Collider* other = c.sphere ? static_cast<Collider*>(go->AddComponent<SphereCollider>())
                                   : go->AddComponent<BoxCollider>();
        EXPECT_EQ(planet->Intersects(*other), c.touching) << c.what;
        EXPECT_EQ(other->Intersects(*planet), c.touching) << c.what;
        go->SetActive(false);
    }
    // Two boxes: a turned one whose corner reaches into a plain one.
    auto* a = NewObject("BoxA")->AddComponent<BoxCollider>();
    auto* bgo = NewObject("BoxB");
    bgo->transform()->SetPosition({1.05f, 0, 0});
    auto* b = bgo->AddComponent<BoxCollider>();
    EXPECT_FALSE(a->Intersects(*b));
    bgo->transform()->SetEulerAngles({0, 45, 0});
    EXPECT_TRUE(a->Intersects(*b));
    bgo->transform()->SetEulerAngles({0, 0, 0});
    bgo->transform()->SetPosition({0.5f, 0.99f, 0.99f});
    EXPECT_TRUE(a->Intersects(*b));
}

TEST_F(Trigger, CallbackThatDestroysTheOtherObjectIsSafe) {
    auto* planet = Planet();
    planet->onEnter = [](Collider* other) { Destroy(other->gameObject()); };
    auto* first = Rocket("First", {0, 1, 0});
    auto* second = Rocket("Second", {0, -1, 0});
    Ref<GameObject> firstRef(first->gameObject()), secondRef(second->gameObject());
    Step();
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
    EXPECT_EQ(planet->seen, (std::vector<std::string>{"First", "First", "Second"}));
    EXPECT_EQ(second->seen, std::vector<std::string>{"Planet"});
}

TEST_F(Trigger, CallbackThatDestroysItsOwnTriggerIsSafe) {
    auto* planet = Planet();
    planet->onEnter = [planet](Collider*) { Destroy(planet->gameObject()); };
    auto* rocket = Rocket("Rocket", {0, 1, 0});
    Step(2);
    EXPECT_EQ(rocket->seen, std::vector<std::string>{"Planet"});
    EXPECT_EQ(engine.physics().colliders().size(), 1u);
}
