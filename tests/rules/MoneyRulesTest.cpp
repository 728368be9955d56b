// Money math: sums held at the 64-bit limits, the curves' conversions to whole coins, what a
// flight pays and what a multiplied claim adds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/rules/MoneyRules.h"

namespace {
// The 64-bit limits bound sums of money, the int limits bound values converted from the float
// curves.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
}  // namespace

TEST(MoneyRules, SumsStopAtTheLimitsInsteadOfWrapping) {
    struct Case {
        int64_t a, b, sum, difference, product;
    } cases[] = {
        {2, 3, 5, -1, 6},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMax - 5, 10, kMax, kMax - 15, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, kMin, kMin},
        {-5, kMax, kMax - 5, kMin, kMin},
        {1LL << 32, 1LL << 32, 1LL << 33, 0, kMax},
        {-(1LL << 32), 1LL << 32, 0, -(1LL << 33), kMin},
    };
    // Each result is held on the side it overflows to. The smallest value times -1 has no positive
    // counterpart in 64 bits and becomes the largest, and 2^32 x 2^32 = 2^64 would wrap to 0.
    for (const Case& c : cases) {
        EXPECT_EQ(rules::SatAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(rules::SatSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(rules::SatMul(c.a, c.b), c.product) << c.a << " x " << c.b;
    }
}

TEST(MoneyRules, CurveValuesBecomeWholeNumbersInsideTheIntRange) {
    struct Case {
        float v;
        int floor, ceil, round;
    } cases[] = {
        {2.5f, 2, 3, 2},
        {3.5f, 3, 4, 4},
        {-2.5f, -3, -2, -2},
        {7.f, 7, 7, 7},
        {1e12f, kIntMax, kIntMax, kIntMax},
        {-1e12f, kIntMin, kIntMin, kIntMin},
        {NAN, 0, 0, 0},
        {INFINITY, kIntMax, kIntMax, kIntMax},
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Floor goes down for
    // negatives too: -2.5 becomes -3. NaN becomes 0, and values out of range stop at the nearer
    // int limit.
    for (const Case& c : cases) {
        EXPECT_EQ(rules::FloorToInt(c.v), c.floor) << c.v;
        EXPECT_EQ(rules::CeilToInt(c.v), c.ceil) << c.v;
        EXPECT_EQ(rules::RoundToInt(c.v), c.round) << c.v;
    }
}

// Diamonds are a share of the money after its multipliers, then take their own: the landing gives
// 200 x 0.02 x 2 = 8. The first-flight minimum lifts only the credit: -10 + 50 = 40 money and 4
// bonus stay as they are, and 44 is raised to 51. In the huge case the tenth is taken in float,
// which gives 214748368, and the credit goes beyond the int range.
TEST(MoneyRules, AFlightPaysItsCurveTimesTheMultipliersWithATenthOnTop) {
    struct Case {
        const char* what;
        rules::FlightEarningsInput in;
        int64_t money, bonus, diamonds, credit;
    } cases[] = {
        {"plain flight", {100, 0.02f, 1, 1, 1, 1, false, {}}, 100, 10, 2, 110},
        {"income and remote multiply", {100, 0.02f, 1.5f, 2, 1, 1, false, {}}, 300, 30, 6, 330},
        {"the money rounds down, the bonus up", {99.9f, 0, 1, 1, 1, 1, false, {}}, 99, 10, 0, 109},
        {"a landing doubles money and diamonds",
         {100, 0.02f, 1, 1, 2, 2, false, {}},
         200,
         20,
         8,
         220},
        {"a first flight adds 50", {0, 0, 1, 1, 1, 1, true, {}}, 50, 5, 0, 55},
        {"a first flight pays at least 51", {-10, 0, 1, 1, 1, 1, true, {}}, 40, 4, 0, 51},
        {"a broken curve pays nothing", {NAN, NAN, 1, 1, 1, 1, false, {}}, 0, 0, 0, 0},
        {"a huge curve stops at the int range without wrapping",
         {1e12f, 0, 1, 1, 1, 1, false, {}},
         kIntMax,
         214748368,
         0,
         int64_t{kIntMax} + 214748368},
    };
    // The last three values are the bonus share, the first-flight extra and the minimum: 100 + 10
    // = 110, a quarter of it is 27.5 and rounds up to 28, and 138 is lifted to 200. The same
    // minimum leaves an ordinary flight at 125.
    rules::FlightEarningsInput tuned{100, 0, 1, 1, 1, 1, true, {0.25f, 10, 200}};
    const Case tunedCases[] = {
        {"the designers' bonus share",
         {100, 0, 1, 1, 1, 1, false, {0.25f, 10, 200}},
         100,
         25,
         0,
         125},
        {"the designers' first-flight extra and minimum", tuned, 110, 28, 0, 200},
    };
    for (const Case& c : tunedCases) {
        const rules::FlightEarnings e = rules::ComputeFlightEarnings(c.in);
        EXPECT_EQ(e.money, c.money) << c.what;
        EXPECT_EQ(e.bonus, c.bonus) << c.what;
        EXPECT_EQ(e.credit, c.credit) << c.what;
    }
    for (const Case& c : cases) {
        const rules::FlightEarnings e = rules::ComputeFlightEarnings(c.in);
        EXPECT_EQ(e.money, c.money) << c.what;
        EXPECT_EQ(e.bonus, c.bonus) << c.what;
        EXPECT_EQ(e.diamonds, c.diamonds) << c.what;
        EXPECT_EQ(e.credit, c.credit) << c.what;
    }
}

TEST(MoneyRules, AClaimAddsTheMissingMultiplesOfTheFlight) {
    struct Case {
        const char* what;
        int multiplier;
        int64_t money, bonus, diamonds;
        float remote;
        int64_t extraMoney, extraDiamonds;
    } cases[] = {
        {"three times", 3, 100, 10, 6, 1, 220, 12},
        {"once adds nothing", 1, 100, 10, 6, 1, 0, 0},
        {"the remote scales the diamonds, halves to even", 2, 0, 0, 5, 1.5f, 0, 8},
        {"and down to even", 2, 0, 0, 3, 1.5f, 0, 4},
        {"a damaged huge flight stops at the limit", 3, int64_t{1} << 62, 0, 0, 1,
         kMax - (int64_t{1} << 62), 0},
        {"a flight at the limit adds nothing more", 5, kMax, kMax, 0, 1, 0, 0},
    };
    // The flight itself counts as the first multiple, so three times adds 2 x (100 + 10) = 220.
    // Near the limit the extra is only what still fits: with 2^62 already counted it is the limit
    // less 2^62, so adding it to the flight cannot wrap. Scaled diamonds round halves to even: 7.5
    // gives 8 and 4.5 gives 4.
    for (const Case& c : cases) {
        const rules::ClaimExtra x =
            rules::ComputeClaimExtra(c.multiplier, c.money, c.bonus, c.diamonds, c.remote);
        EXPECT_EQ(x.money, c.extraMoney) << c.what;
        EXPECT_EQ(x.diamonds, c.extraDiamonds) << c.what;
    }
}
