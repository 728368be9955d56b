// What the result screen of a good flight counts up to, and the experience a flight gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/rules/SuccessRules.h"

TEST(SuccessRules, TheScreenShowsTheFlightsAmountsWithTheBonusAfterABestFlight) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* what;
        int score;
        int64_t money, bonus, diamonds;
        bool best;
        int64_t shownMoney;
    } cases[] = {
        {"ordinary flight", 166, 286, 29, 6, false, 286},
        {"best flight adds the bonus", 166, 286, 29, 6, true, 315},
        {"nothing earned", 0, 0, 0, 0, true, 0},
        {"a damaged amount stops at the limit", 10, kMax, 5, 0, true, kMax},
    };
    for (const Case& c : cases) {
        const rules::SuccessAmounts a =
            rules::ComputeSuccessAmounts(c.score, c.money, c.bonus, c.diamonds, c.best);
        EXPECT_EQ(a.score, c.score) << c.what;
        EXPECT_EQ(a.money, c.shownMoney) << c.what;
        EXPECT_EQ(a.diamonds, c.diamonds) << c.what;
    }
}

TEST(SuccessRules, AFlightGivesItsShareOfTheScoreAsExperienceRoundedUp) {
    struct Case {
        int score;
        double share;
        int64_t experience;
    } cases[] = {{0, 0.1, 0},    {10, 0.1, 1},   {11, 0.1, 2},
                 {166, 0.1, 17}, {166, 0.5, 83}, {2147483647, 0.1, 214748365}};
    for (const Case& c : cases)
        EXPECT_EQ(rules::FlightExperience(c.score, c.share), c.experience) << c.score;
}
