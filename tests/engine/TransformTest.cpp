// World values of the transform tree stay right however the tree is changed after they were
// read, and component lookups find classes through bases and side interfaces.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"

using namespace engine;

namespace {

// The world matrix worked out from the local values alone, the slow way.
Mat4 Reference(const Transform* t) {
    // Read right to left: a point is scaled, then rotated, then moved. Another order would give a
    // different matrix.
    Mat4 local = glm::translate(Mat4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                 glm::scale(Mat4(1), t->localScale());
    // Recursing up to the root uses no stored world value, so a stale cache can't hide in the
    // expected result.
    return t->parent() ? Reference(t->parent()) * local : local;
}

void ExpectMatches(const Transform* t, const std::string& step) {
    const Mat4 want = Reference(t);
    const Mat4& got = t->localToWorldMatrix();
    // glm matrices are indexed column first, so column 3 holds the translation used below.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << step;
    const Vec3 p = t->position();
    EXPECT_NEAR(glm::distance(p, Vec3(want[3])), 0, 1e-4f) << step;
}

// The chain is a > b > c, with other as a separate root. engine is declared first because members
// initialize in order and the NewObject calls below come after it.
struct Tree : ::testing::Test {
    Engine engine;
    Transform* a = NewObject("A")->transform();
    Transform* b = NewObject("B")->transform();
    Transform* c = NewObject("C")->transform();
    Transform* other = NewObject("Other")->transform();
    void SetUp() override {
        // Passing false keeps local values, so c starts at world (1, 3, 3).
        b->SetParent(a, false);
        c->SetParent(b, false);
        b->SetLocalPosition(Vec3(1, 2, 3));
        c->SetLocalPosition(Vec3(0, 1, 0));
        other->SetLocalPosition(Vec3(-5, 0, 2));
    }
};

TEST_F(Tree, WorldValuesFollowEveryChangeAboveThem) {
    // The steps run in order and each builds on the state left by the one before, so moving or
    // removing one changes what the later ones test.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"grandparent moved", [&] { a->SetLocalPosition(Vec3(4, 0, 0)); }},
        {"grandparent turned", [&] { a->SetLocalEulerAngles(Vec3(0, 90, 0)); }},
        {"parent scaled", [&] { b->SetLocalScale(Vec3(2, 1, 3)); }},
        {"parent placed in world space", [&] { b->SetPosition(Vec3(0, 10, 0)); }},
        {"parent turned in world space", [&] { b->SetRotation(Euler(Vec3(30, 0, 10))); }},
        {"moved under another parent, world kept", [&] { b->SetParent(other, true); }},
        {"moved back, local kept", [&] { b->SetParent(a, false); }},
        {"itself moved", [&] { c->Translate(Vec3(0, 0, 1)); }},
        {"made a root", [&] { c->SetParent(nullptr, true); }},
    };
    for (const auto& [name, change] : steps) {
        // Without this read there would be nothing cached, and a change that forgets to mark
        // descendants as outdated would go unnoticed.
        ExpectMatches(c, std::string("before: ") + name);  // reads fill the cache
        const Vec3 worldBefore = c->position();
        change();
        ExpectMatches(c, name);
        ExpectMatches(b, name);
        if (std::string(name) == "moved under another parent, world kept") {
            // Only b is reparented, yet its child c must stay in place as well.
            EXPECT_NEAR(glm::distance(c->position(), worldBefore), 0, 1e-4f);
        }
    }
}

TEST_F(Tree, ReparentingWithWorldKeptLeavesTheWorldPlaceAndScale) {
    // c inherits scale 2 from a, while other has scale 1, so keeping the world scale means c's own
    // local scale has to become 2.
    a->SetLocalScale(Vec3(2, 2, 2));
    a->SetLocalEulerAngles(Vec3(0, 45, 0));
    const Vec3 pos = c->position();
    const Vec3 scale = c->lossyScale();
    c->SetParent(other, true);
    EXPECT_NEAR(glm::distance(c->position(), pos), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(c->lossyScale(), scale), 0, 1e-4f);
    ExpectMatches(c, "after reparenting");
}

// Components reached through a base class, a second interface (not at offset zero) and a miss.
struct Touchable {
    virtual ~Touchable() = default;
    virtual int Touch() = 0;
};
struct Base : Component {
    int base = 1;
};
// Touchable is the second base, so its part lies past the start of the object. A lookup has to
// adjust the pointer; returning the component's address unchanged would call through the wrong
// table.
struct Both : Base, Touchable {
    int both = 2;
    // The result depends on a member, so a wrongly adjusted pointer would also show up as
    // something other than 20.
    int Touch() override { return both * 10; }
};
struct Plain : Component {};

TEST(ComponentLookup, FindsThroughBasesAndInterfacesAndMissesOthers) {
    Engine engine;
    GameObject* go = NewObject("Go");
    go->AddComponent<Plain>();
    Both* both = go->AddComponent<Both>();
    for (int round = 0; round < 2; ++round) {  // the second round answers from the cache
        EXPECT_EQ(go->GetComponent<Both>(), both);
        EXPECT_EQ(go->GetComponent<Base>(), static_cast<Base*>(both));
        Touchable* t = go->GetComponent<Touchable>();
        // ASSERT rather than EXPECT, because the next line dereferences t.
        ASSERT_EQ(t, static_cast<Touchable*>(both));
        EXPECT_EQ(t->Touch(), 20);
        EXPECT_NE(go->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(NewObject("Empty")->GetComponent<Touchable>(), nullptr);
        // Only Both counts: neither Plain nor the empty objects made in each round implement
        // Touchable.
        EXPECT_EQ(engine.FindObjectsOfType<Touchable>().size(), 1u);
    }
    GameObject* plainOnly = NewObject("PlainOnly");
    plainOnly->AddComponent<Plain>();
    // The object does have a component here, so the miss must come from its type, not from an
    // empty list.
    EXPECT_EQ(plainOnly->GetComponent<Base>(), nullptr);
}

}  // namespace
