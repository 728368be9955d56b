// When an item in the sky is on course and when it is collected.
#include <gtest/gtest.h>

#include "game/rules/CollectRules.h"

// Checks the decisions around collecting an item, each as a plain function run over a table of
// cases. They cover how exact the aim must be at a distance, whether an item counts as on course,
// whether it is then collected or its pointer steps aside, and which distance is shown. Collecting
// and stepping aside both take the on-course answer and a distance in shown metres, not world
// units.
TEST(CollectRules, TheAimLoosensAsTheRocketClosesIn) {
    struct Case {
        const char* what;
        float distance, firstDistance, tolerance;
    } cases[] = {
        {"at the start", 100, 100, 0.999f},       {"half way", 50, 100, 0.9745f},
        {"at the item", 0, 100, 0.95f},           {"farther than at the start", 200, 100, 0.999f},
        {"no first distance yet", 10, 0, 0.999f},
    };
    // The tolerance runs in a straight line from 0.95 at the item to 0.999 at the first distance:
    // half way is 0.95 + 0.5 x 0.049 = 0.9745. Beyond the start, or with a first distance of 0,
    // the strict end holds.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(rules::AimTolerance(c.distance, c.firstDistance, 0.95f, 0.999f),
                        c.tolerance)
            << c.what;
}

TEST(CollectRules, OnCourseWhileTheNosePointsAtTheItemOrThePointerHasSteppedAside) {
    struct Case {
        const char* what;
        float cosine, tolerance;
        bool was, kept, onCourse;
    } cases[] = {
        {"aimed", 0.999f, 0.99f, false, false, true},
        {"just off", 0.99f, 0.99f, true, false, false},
        {"off and was on, pointer shown", 0.5f, 0.99f, true, false, false},
        {"off but was on, pointer stepped aside", 0.5f, 0.99f, true, true, true},
        {"off and was off, pointer stepped aside", 0.5f, 0.99f, false, true, false},
        {"aimed with the pointer aside", 1.f, 0.99f, false, true, true},
    };
    // A cosine equal to the tolerance is already off course. A miss is forgiven only when the item
    // was on course and the pointer has stepped aside, both together.
    for (const Case& c : cases)
        EXPECT_EQ(rules::OnCourse(c.cosine, c.tolerance, c.was, c.kept), c.onCourse) << c.what;
}

TEST(CollectRules, AnOnCourseItemIsCollectedInsideTheLevelsBound) {
    const rules::CollectTuning shipped;
    struct Case {
        const char* what;
        int shown, level;
        bool onCourse, collected, collects, stepsAside;
    } cases[] = {
        {"inside the bound of level 1 (30 m)", 29, 1, true, false, true, true},
        {"at the bound", 30, 1, true, false, false, true},
        {"level 3 reaches 40 m", 39, 3, true, false, true, true},
        {"off course", 10, 1, false, false, false, false},
        {"already collected", 10, 1, true, true, false, true},
        {"the pointer steps aside from 60 m", 60, 1, true, false, false, true},
        {"not yet at 61 m", 61, 1, true, false, false, false},
    };
    // The two limits differ at their edge: 30 m is too far to collect at level 1, while 60 m still
    // makes the pointer step aside.
    for (const Case& c : cases) {
        EXPECT_EQ(rules::Collects(c.shown, c.level, c.onCourse, c.collected, shipped), c.collects)
            << c.what;
        EXPECT_EQ(rules::StepsAside(c.shown, c.onCourse, shipped), c.stepsAside) << c.what;
    }
    EXPECT_EQ(rules::CollectBound(1, shipped), 30);
    EXPECT_EQ(rules::CollectBound(23, shipped), 140);
    const rules::CollectTuning wide{40, 10, 90};
    // The first tuning value is the base and the second the gain per level: 40 + 2 x 10 = 60.
    EXPECT_EQ(rules::CollectBound(2, wide), 60);
    EXPECT_TRUE(rules::Collects(59, 2, true, false, wide));
    EXPECT_TRUE(rules::StepsAside(90, true, wide));
    EXPECT_FALSE(rules::StepsAside(91, true, wide));
}

TEST(CollectRules, PointersShowFiveMetresPerUnitRoundedDown) {
    struct Case {
        float world;
        int shown;
    } cases[] = {{0, 0}, {0.19f, 0}, {0.2f, 1}, {12.3f, 61}, {100, 500}};
    for (const Case& c : cases) EXPECT_EQ(rules::ShownDistance(c.world), c.shown) << c.world;
}
