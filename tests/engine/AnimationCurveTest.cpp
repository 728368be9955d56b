// Designer curves: Hermite segments, clamping, steps and bad keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/AnimationCurve.h"
#include "engine/Log.h"

using namespace engine;

// Checks Evaluate() against values worked out by hand. Between two keys it blends their values
// with the Hermite basis over s = (t - t0) / dt, the tangents scaled by dt; outside the keys it
// holds the end value. The other tests add what this formula can't take: tiny curves, infinite
// tangents and NaN input.
TEST(AnimationCurve, HermiteMatchesHandComputedValues) {
    // Keys (0, 0, out 1) and (2, 4, in 0): dt = 2, m0 = 2, m1 = 0.
    AnimationCurve c({{2, 4, 0, 0}, {0, 0, 0, 1}});
    struct Case {
        float t, expected;
    } cases[] = {
        {0.f, 0.f},       {0.5f, 0.90625f},  // s=0.25: h10*m0 + h01*v1 = 0.140625*2 + 0.15625*4
        {1.f, 2.25f},                        // s=0.5: 0.125*2 + 0.5*4
        {1.5f, 3.46875f},                    // s=0.75: 0.046875*2 + 0.84375*4
        {2.f, 4.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f);
    }
    EXPECT_EQ(c.keys().front().time, 0.f);  // sorted on construction
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndHandlesTinyCurves) {
    AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 30);
    EXPECT_EQ(c.Evaluate(-5), 10.f);
    EXPECT_EQ(c.Evaluate(99), 30.f);
    EXPECT_NEAR(c.Evaluate(2), 20.f, 1e-4f);
    EXPECT_NEAR(c.Evaluate(2.5f), 25.f, 1e-4f);
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.f);
    AnimationCurve one;
    one.AddKey(5, 7);
    EXPECT_EQ(one.Evaluate(-1), 7.f);
    EXPECT_EQ(one.Evaluate(9), 7.f);
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.4f), 3.f);
    const AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-6f);
    // Flat tangents at both ends leave 3 * s * s - 2 * s * s * s: at 0.25 that is 0.1875 -
    // 0.03125.
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c({{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 9, inf, 0}});
    EXPECT_EQ(c.Evaluate(0.99f), 1.f);
    EXPECT_EQ(c.Evaluate(1.f), 5.f);
    EXPECT_EQ(c.Evaluate(1.5f), 5.f);  // the right key's infinite in-tangent steps too
    EXPECT_EQ(c.Evaluate(2.f), 9.f);
}

TEST(AnimationCurve, NonFiniteKeysAreLoggedAndDropped) {
    int warnings = 0;
    auto old = Log::SetSink([&](LogLevel level, std::string_view) {
        if (level == LogLevel::Warn) ++warnings;
    });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both damaged keys warn, but three keys leave a length of 2, so just one of them is dropped.
    AnimationCurve c({{0, 0, 0, 0}, {nan, 3, 0, 0}, {1, 2, nan, 0}});
    // The sink refers to the local warnings, so it has to be put back before the test ends.
    Log::SetSink(old);
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(warnings, 2);
    EXPECT_FALSE(std::isnan(c.Evaluate(0.5f)));
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.f);
}
