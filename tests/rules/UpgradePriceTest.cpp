// The garage's prices at a level from their coefficients: the first price stands alone, the
// curve from level 2 on, every price whole, never negative and held at the int limit.
#include <gtest/gtest.h>

#include <climits>

#include "game/rules/UpgradePrice.h"

namespace {

TEST(UpgradePrice, SquareAndPowerPricesFollowTheirCoefficientsFromLevelTwo) {
    const rules::SquarePrice income{20, 30, -20, 4}, offline{20, 30, -20, 2};
    const rules::PowerPrice module{3600, 1920, 2.1f};
    const struct {
        int level, income, offline, module;
    } cases[] = {
        {1, 20, 20, 3600},  // the first price is its own number
        {2, 400, 200, 8232},
        {3, 1000, 500, 19287},
        {4, 1840, 920, 35289},
        {0, 20, 20, 3600},  // a damaged level below 1 reads as the first
        {100000, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules::PriceAt(income, c.level), c.income) << c.level;
        EXPECT_EQ(rules::PriceAt(offline, c.level), c.offline) << c.level;
        EXPECT_EQ(rules::PriceAt(module, c.level), c.module) << c.level;
    }
    // A negative offset that outweighs the square gives a free level, never a payment.
    EXPECT_EQ(rules::PriceAt(rules::SquarePrice{5, 1, -100, 1}, 3), 0);
    // Fractions round up: (4 x 2.5 + 0.1) x 1 = 10.1 -> 11.
    EXPECT_EQ(rules::PriceAt(rules::SquarePrice{5, 2.5f, 0.1f, 1}, 2), 11);
}

TEST(UpgradePrice, PartPriceStartsAtItsFirstCostAndStaysInsideInt) {
    const rules::PartPrice part{18, 13, -10};
    const struct {
        int index, price;
    } cases[] = {{1, 18},
                 {2, 42},
                 {3, 107},
                 {4, 198},
                 {5, 315},
                 {-3, 107},
                 {0, 0},
                 {12852, 2147260742},  // the last price below the limit
                 {12853, INT_MAX},
                 {INT_MAX, INT_MAX},
                 {INT_MIN, INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(rules::PriceAt(part, c.index), c.price) << c.index;
}

TEST(UpgradePrice, FactorGrowsByItsStepPerLevel) {
    EXPECT_FLOAT_EQ(rules::FactorAt(4.5f, 2), 9.f);
    EXPECT_FLOAT_EQ(rules::FactorAt(2.7f, 20), 54.f);
    EXPECT_FLOAT_EQ(rules::FactorAt(1.f, -4), 0.f);
}

}  // namespace
