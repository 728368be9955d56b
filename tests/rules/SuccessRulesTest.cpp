// What the result screen of a good flight counts up to, and the experience a flight gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/rules/SuccessRules.h"

// Checks the numbers behind the result screen as plain functions over tables of cases. They cover
// the amounts the screen counts up to, the experience taken from the score, and the claim arc,
// where the needle's angle picks a multiplier that is then applied to an amount. Money is held at
// the 64-bit limit throughout.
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
    // Any fraction counts as a whole point: 11 x 0.1 = 1.1 gives 2, while 10 x 0.1 is exactly 1
    // and stays 1.
    for (const Case& c : cases)
        EXPECT_EQ(rules::FlightExperience(c.score, c.share), c.experience) << c.score;
}

TEST(SuccessRules, TheArcPaysByTheZoneUnderTheNeedle) {
    const struct {
        float angle, centre, outer;
        int multiplier, image;
    } cases[] = {
        {0, 7.7f, 23, 4, 4},   {-7.7f, 7.7f, 23, 4, 4},  {7.71f, 7.7f, 23, 3, 3},
        {-10, 7.7f, 23, 3, 2}, {23.01f, 7.7f, 23, 2, 1}, {-38, 7.7f, 23, 2, 0},
        {12, 15, 30, 4, 4},    {-20, 15, 30, 3, 2},      {31, 15, 30, 2, 1},
    };
    // The multiplier depends on the distance from the middle and includes the edge, so -7.7 still
    // pays 4 and 7.71 pays 3. The image also depends on the side: 3 and 1 are the positive side, 2
    // and 0 the negative.
    for (const auto& c : cases) {
        const rules::ClaimZone z = rules::ClaimZoneAt(c.angle, c.centre, c.outer);
        EXPECT_EQ(z.multiplier, c.multiplier) << c.angle;
        EXPECT_EQ(z.image, c.image) << c.angle;
    }
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(rules::ClaimAmount(185, 2), 370);
    EXPECT_EQ(rules::ClaimAmount(kMax / 2, 4), kMax) << "a damaged amount stops at the limit";
    EXPECT_EQ(rules::ShownMoney(100, 10, false), 100);
    EXPECT_EQ(rules::ShownMoney(100, 10, true), 110);
}
