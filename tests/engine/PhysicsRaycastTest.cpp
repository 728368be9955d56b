// Ray casts against boxes and spheres, layer masks, plane casts and 2D point overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Physics2D.h"
#include "engine/PolygonCollider2D.h"
#include "engine/SphereCollider.h"
#include "tests/engine/ExpectNear.h"

using namespace engine;

namespace {

// The cast functions take no engine argument, so each test needs a live one. The test framework
// builds a new fixture per test, which keeps one test's colliders out of the next.
struct PhysicsRaycast : ::testing::Test {
    Engine engine;
    // The collider keeps its default unit size, so its near face lies half a unit before its
    // centre: a box at z = 5 is met at 4.5. The layer is a plain index from 0 to 31, not a mask.
    BoxCollider* Box(const std::string& name, Vec3 pos, int layer = 0) {
        auto* go = NewObject(name);
        go->layer = layer;
        go->transform()->SetPosition(pos);
        return go->AddComponent<BoxCollider>();
    }
    // Turns a cast into a name that tables can compare, with "none" for a miss. The hit is read
    // only after a successful cast, since its collider has no meaning otherwise. The default mask
    // ~0 has the bits of all layers set.
    static std::string HitName(const Ray& ray, float maxDistance = Physics::kInfinity,
                               int mask = ~0) {
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, maxDistance, mask)) return "none";
        return hit.collider->name();
    }
};

}  // namespace

TEST_F(PhysicsRaycast, HitsNearestOfTwoBoxes) {
    Box("Far", {0, 0, 10});
    auto* nearBox = Box("Near", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.transform, nearBox->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    // Far was created first, so finding Near in front shows that the results are sorted by
    // distance and not by creation.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "Near");
    EXPECT_EQ(all[1].collider->name(), "Far");
}

TEST_F(PhysicsRaycast, LayerMaskAndMaxDistanceFilter) {
    Box("Near", {0, 0, 5}, 8);
    Box("Far", {0, 0, 10}, 31);
    struct Case {
        // Bit n stands for layer n: 1 << 8 lets only Near through and 1 << 9 neither box. Layer 31
        // needs the sign bit, so it is shifted as unsigned and then cast.
        int mask;
        // The limit includes its end: Near's face at 4.5 is hit with 4.5 but not with 4.4. Far's
        // face is at 9.5, between 9.4 and 9.6. A negative limit hits nothing.
        float maxDistance;
        const char* expected;
    } cases[] = {
        {~0, Physics::kInfinity, "Near"},
        {1 << 8, Physics::kInfinity, "Near"},
        {static_cast<int>(1u << 31), Physics::kInfinity, "Far"},
        {1 << 9, Physics::kInfinity, "none"},
        {0, Physics::kInfinity, "none"},
        {~0, 4.4f, "none"},
        {~0, 4.5f, "Near"},
        {static_cast<int>(1u << 31), 9.4f, "none"},
        {static_cast<int>(1u << 31), 9.6f, "Far"},
        {~0, -1.f, "none"},
    };
    const Ray ray({0, 0, 0}, {0, 0, 1});
    for (const Case& c : cases)
        EXPECT_EQ(HitName(ray, c.maxDistance, c.mask), c.expected)
            << "mask " << c.mask << " max " << c.maxDistance;
}

TEST_F(PhysicsRaycast, MissesDisabledInactiveAndDestroyedColliders) {
    auto* nearBox = Box("Near", {0, 0, 5});
    Box("Far", {0, 0, 10});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    // No frame runs between these switches and the casts, so enabling and activating must take
    // effect for queries at once.
    nearBox->SetEnabled(false);
    EXPECT_EQ(HitName(ray), "Far");
    nearBox->SetEnabled(true);
    EXPECT_EQ(HitName(ray), "Near");
    nearBox->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(ray), "Far");
    nearBox->gameObject()->SetActive(true);
    EXPECT_EQ(HitName(ray), "Near");
    Destroy(nearBox->gameObject());
    // Destruction is checked only after a frame has run; the test does not ask for the collider to
    // be gone within the Destroy call.
    engine.Frame(0.02f);
    EXPECT_EQ(HitName(ray), "Far");
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
}

TEST_F(PhysicsRaycast, RotatedScaledAndOffsetBoxes) {
    // Sine and cosine of 45 degrees, about 0.7071; it gives the turned face's normal and the
    // slanted distance to it.
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        // Centre and size are in the box's own space, before the parent's scale. With the parent
        // at z = 10, a centre of -1 and a depth of 2 put the near face at 10 - 1 - 1 = 8.
        Vec3 euler, parentScale, center, size, rayOrigin;
        // In the rows turned by 90 degrees the length of 4 x 2 = 8 lies along x, reaching 4 to
        // each side, so a ray at x = 3.5 hits and one at 4.2 misses. The depth is then 1 x 2, so
        // the face is at 10 - 1 = 9.
        bool hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, true, 9.5f, {0, 0, -1}},
        {"plain, beside", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1.2f, 0, 0}, false, 0, {}},
        // The face n.(p - c) = 0.5 with n = (s, 0, -s), p = (0.2, 0, z), c = (0, 0, 10).
        {"turned 45 about y",
         {0, 45, 0},
         {1, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         {0.2f, 0, 0},
         true,
         10 + 0.2f - 0.5f / s,
         {s, 0, -s}},
        {"stretched deep by the parent",
         {0, 0, 0},
         {1, 1, 4},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         true,
         8,
         {0, 0, -1}},
        {"stretched wide by the parent",
         {0, 0, 0},
         {3, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         {1.2f, 0, 0},
         true,
         9.5f,
         {0, 0, -1}},
        {"offset centre and long size",
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, -1},
         {1, 1, 2},
         {0, 0, 0},
         true,
         8,
         {0, 0, -1}},
        {"turned 90 and scaled",
         {0, 90, 0},
         {2, 2, 2},
         {0, 0, 0},
         {1, 1, 4},
         {3.5f, 0, 0},
         true,
         9,
         {0, 0, -1}},
        {"turned 90 and scaled, beyond",
         {0, 90, 0},
         {2, 2, 2},
         {0, 0, 0},
         {1, 1, 4},
         {4.2f, 0, 0},
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        // A new engine per row keeps the boxes built for earlier rows out of this row's cast.
        Engine local;
        auto* parent = NewObject("Parent");
        parent->transform()->SetPosition({0, 0, 10});
        parent->transform()->SetLocalScale(c.parentScale);
        // The turn sits on the child and the scale on the parent, so the collider has to combine
        // both levels and not just read its own transform.
        auto* go = NewObject("Box", parent->transform());
        go->transform()->SetLocalEulerAngles(c.euler);
        auto* box = go->AddComponent<BoxCollider>();
        box->center = c.center;
        box->size = c.size;
        RaycastHit hit;
        const bool got = Physics::Raycast(Ray(c.rayOrigin, {0, 0, 1}), hit);
        EXPECT_EQ(got, c.hit) << c.what;
        // Rows that miss carry only filler for distance and normal, and a failed cast leaves
        // nothing to compare.
        if (!got || !c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        ExpectNear(hit.normal, c.normal);
        ExpectNear(hit.point, c.rayOrigin + Vec3(0, 0, c.distance));
    }
}

TEST_F(PhysicsRaycast, SphereHitDistanceUsesLargestScaleAndStartInsideMisses) {
    auto* go = NewObject("Ball");
    go->transform()->SetPosition({0, 0, 10});
    // A sphere stays a sphere under uneven scale by taking the largest axis: 0.5 x 3 = 1.5 in all
    // directions, although x and z are scaled by 1. The near side is thus at 10 - 1.5 = 8.5.
    go->transform()->SetLocalScale({1, 3, 1});
    go->AddComponent<SphereCollider>()->radius = 0.5f;  // 1.5 in the world
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    ASSERT_TRUE(Physics::Raycast(Ray({1, 0, 0}, {0, 0, 1}), hit));
    // One unit off the axis, half the chord is sqrt(2.25 - 1), about 1.118, so the ray enters at
    // about 8.882. At 1.6 it passes outside the radius of 1.5.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(1.5f * 1.5f - 1.f), 1e-4f);
    EXPECT_FALSE(Physics::Raycast(Ray({1.6f, 0, 0}, {0, 0, 1}), hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit)) << "a ray from inside misses";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit)) << "pointing away";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit)) << "no direction";
}

TEST_F(PhysicsRaycast, TriggersAreHitUnlessTurnedOff) {
    Box("Solid", {0, 0, 10});
    // The trigger stands in front of the solid box, so the name returned tells whether the ray
    // stopped at it or went through.
    Box("Trigger", {0, 0, 5})->isTrigger = true;
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(HitName(ray), "Trigger");
    // This switch belongs to the engine's physics, not to a single cast, so HitName needs no extra
    // argument to see it.
    engine.physics().queriesHitTriggers = false;
    EXPECT_EQ(HitName(ray), "Solid");
}

TEST(PhysicsPlane, RaycastTable) {
    struct Case {
        Vec3 normal, point, origin, direction;
        bool hit;
        // Distance along the normalised direction, in world units: a drop of 3 along (0, -1, 1)
        // takes 3 x sqrt(2), and a direction of length 2 still gives 5, not 2.5. On a miss it is 0
        // for a parallel ray and negative for a plane behind the origin.
        float enter;
    } cases[] = {
        {{0, 0, -1}, {0, 0, 5}, {0, 0, -10}, {0, 0, 1}, true, 15},  // facing plane ahead
        {{0, 0, 1}, {0, 0, 5}, {0, 0, -10}, {0, 0, 1}, true, 15},   // back side counts too
        {{0, 1, 0}, {0, 2, 0}, {0, 5, 0}, {0, -1, 1}, true, 3 * std::sqrt(2.f)},
        {{0, 1, 0}, {0, 2, 0}, {0, 5, 0}, {1, 0, 0}, false, 0},     // parallel
        {{0, 0, -1}, {0, 0, 5}, {0, 0, 10}, {0, 0, 1}, false, -5},  // plane behind the origin
        {{0, 0, -4}, {0, 0, 5}, {3, 2, 0}, {0, 0, 2}, true, 5},     // unnormalised inputs
    };
    for (const Case& c : cases) {
        Plane plane(c.normal, c.point);
        // No row expects 123, so a cast that leaves the output untouched fails, also in the rows
        // that miss.
        float enter = 123;
        EXPECT_EQ(plane.Raycast(Ray(c.origin, c.direction), enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
    }
    // Only the height counts for a level plane: 5 - 2 = 3, whatever x and z are.
    EXPECT_NEAR(Plane({0, 1, 0}, Vec3(0, 2, 0)).GetDistanceToPoint({7, 5, 1}), 3, 1e-6f);
}

TEST(Physics2D, OverlapPointInsideOutsideTable) {
    Engine engine;
    auto* go = NewObject("Outline");
    go->layer = 3;
    // The z of 7 must have no influence, as the query points have only x and y.
    go->transform()->SetPosition({10, 5, 7});
    go->transform()->SetLocalScale({2, 2, 1});
    auto* poly = go->AddComponent<PolygonCollider2D>();
    // An L: the square (1..2, 1..2) is cut out.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case {
        // World points are (10, 5) plus twice the local point: (11, 6) is local (0.5, 0.5),
        // inside, while (13, 8) is local (1.5, 1.5), in the cut-out square.
        Vec2 point;
        bool inside;
    } cases[] = {
        {{11, 6}, true},       {{13, 6}, true},       {{11, 8}, true},  {{13, 8}, false},  // notch
        {{9, 6}, false},       {{15, 6}, false},      {{11, 4}, false}, {{11, 10}, false},
        {{10.1f, 5.1f}, true}, {{13.9f, 6.9f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == poly, c.inside)
            << c.point.x << "," << c.point.y;
        // The layer is 3, so the mask must hold bit 3; the inverted mask holds all the others and
        // finds nothing.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point, 1 << 3) == poly, c.inside);
        EXPECT_EQ(Physics2D::OverlapPoint(c.point, ~(1 << 3)), nullptr) << "layer not in the mask";
    }
    poly->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({11, 6}), nullptr);
    poly->SetEnabled(true);
    poly->points.resize(2);
    EXPECT_EQ(Physics2D::OverlapPoint({11, 6}), nullptr) << "two points enclose nothing";
}
