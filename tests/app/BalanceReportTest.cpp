// The balance table and ladder designers read: runs shorter than a column show "-" and stay out
// of its median; planets never reached count as one flight past the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/BalanceReport.h"

namespace {

// A run that reaches planet `planets[i]` after flight i + 1.
SeedRun MakeRun(unsigned long long seed, const std::vector<int>& planets) {
    SeedRun r;
    r.seed = seed;
    for (size_t i = 0; i < planets.size(); ++i) {
        FlightRecord f;
        f.flight = static_cast<int>(i) + 1;
        f.planet = planets[i];
        r.flights.push_back(f);
    }
    return r;
}

TEST(BalanceReport, ShortRunsLeaveLaterColumnsEmptyAndTheLadderCountsWhoGotThere) {
    std::vector<int> climbing(60), stuck(12, 1);
    for (int i = 0; i < 60; ++i) climbing[i] = std::min(i / 3, 9);  // planet 1 at flight 4
    stuck[0] = stuck[1] = 0;                                        // planet 1 at flight 3
    const std::vector<SeedRun> runs = {MakeRun(1, climbing), MakeRun(2, stuck)};

    const std::string table = BalanceReport::Table(runs);
    // Seed 1 played 60 flights: planet 3 by flight 10, 9 by flight 50, no flight 100.
    EXPECT_NE(table.find("   1       60          3          9           -      4 / 7 / 10"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("   2       12          1          -           -      3 / 0 / 0"),
              std::string::npos)
        << table;
    // Medians: @10 over both (3, 1) = 2; @50 only seed 1; planet 2 never reached by seed 2
    // counts as flight 13, so its median is (7 + 13) / 2.
    EXPECT_NE(table.find("median             2.0        9.0           -    3.5 / 10.0 / 11.5"),
              std::string::npos)
        << table;

    const std::string ladder = BalanceReport::Ladder(runs);
    EXPECT_NE(ladder.find("     1      2 of 2                     3.5         3       4"),
              std::string::npos)
        << ladder;
    EXPECT_NE(ladder.find("     9      1 of 2                    28.0        28      28"),
              std::string::npos)
        << ladder;
    EXPECT_EQ(ladder.find("\n    10  "), std::string::npos) << ladder;  // nobody got there
}

// The economy block: medians of the first flight on planets 1, 5, 10 and the ladder's top, and
// at flights 5, 20 and 50 each reward next to the median flight's earnings, with its ratio;
// a ratio outside 0.5-3 is marked and a flight no run played shows "-".
TEST(BalanceReport, EconomyComparesEveryRewardWithTheMedianFlightsEarnings) {
    std::vector<SeedRun> runs;
    for (int seed = 1; seed <= 3; ++seed) {
        SeedRun r = MakeRun(seed, std::vector<int>(20, 0));
        r.topPlanet = 15;
        for (FlightRecord& f : r.flights) {
            f.planet = std::min(f.flight / 2, 15);  // planet 1 at flight 2, 5 at 10, 10 at 20
            f.earnings = 100 * seed;                // median 200
            f.offline4h = 100 * seed * 4;           // median 800: 4x, out of the goal
            f.vipMoney = 50 * seed;                 // median 100: 0.5x
            f.partPrice = 150 * seed;               // median 300: 1.5x
        }
        runs.push_back(r);
    }
    const std::string e = BalanceReport::Economy(runs);
    EXPECT_NE(e.find("median                      2.0     10.0     20.0     21.0"),
              std::string::npos)
        << e;  // the top planet, never reached in 20 flights, counts as flight 21
    EXPECT_NE(e.find("flight earnings          200                 200                   -"),
              std::string::npos)
        << e;
    EXPECT_NE(e.find("offline 4 h              800  4.00x*"), std::string::npos) << e;
    EXPECT_NE(e.find("VIP money                100  0.50x "), std::string::npos) << e;
    EXPECT_NE(e.find("next part price          300  1.50x "), std::string::npos) << e;
    EXPECT_DOUBLE_EQ(
        BalanceReport::MedianAt(runs, 5, [](const FlightRecord& f) { return f.partPrice; }), 300);
    EXPECT_DOUBLE_EQ(
        BalanceReport::MedianAt(runs, 21, [](const FlightRecord& f) { return f.partPrice; }), -1);
}

}  // namespace
