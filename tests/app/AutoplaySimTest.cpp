// The autoplay bot through the real runner: it plays by touches only, finishes the flights it
// is asked for, reports each one, and writes the designers' report. Short runs: a few seeds
// and a few flights, small enough for the sanitizer suite.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/SimProcess.h"
#include "tests/support/TestDir.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A short soak: the bot walks the tutorial and keeps flying; every flight is reported, the
// run ends with the summary and the memory line, and nothing gets stuck.
TEST(Autoplay, SoakPlaysEveryFlightAndReportsMemory) {
    // ORBIT_SOAK_FLIGHTS makes it longer (the sanitizer suite keeps the default small).
    const char* env = std::getenv("ORBIT_SOAK_FLIGHTS");
    const int flights = env && std::atoi(env) > 0 ? std::atoi(env) : 8;
    const std::string n = std::to_string(flights);
    auto r = Sim("--autoplay --flights " + n + " --dt 0.05 --seed 3");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Count(r.out, "\nflight "), static_cast<size_t>(flights)) << r.out;
    EXPECT_NE(r.out.find("memory after flight " + n + ": peak RSS"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("autoplay: 1 seed(s), " + n + " flights"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("finished no flight"), std::string::npos) << r.out;
}

// The balance check over a few seeds writes the table and a report: CSV rows per seed and
// flight, and a page with both plots drawn inline. The content is tuned so that a sensible
// player lands on the first planet within about ten flights; the bot does it by the fifth.
TEST(Autoplay, BalanceLandsOnTheFirstPlanetEarlyAndWritesTableCsvAndPlots) {
    const TestDir dir;
    constexpr int kFlights = 5;
    auto r = Sim("--balance 2 --flights " + std::to_string(kFlights) +
                 " --dt 0.05 --quiet --report " + (dir / "bal").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("planet@10"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("median"), std::string::npos) << r.out;
    const std::string csv = Read(dir / "bal.csv");
    EXPECT_EQ(csv.rfind("seed,flight,planet,score,money", 0), 0u) << csv;
    EXPECT_EQ(Count(csv, "\n"), 1u + 2 * kFlights) << csv;
    // Each seed's rows: seed,flight,planet,...; both reach planet 1 within the run.
    for (int seed = 1; seed <= 2; ++seed) {
        bool landed = false;
        std::istringstream rows(csv);
        for (std::string row; std::getline(rows, row);) {
            int s = 0, flight = 0, planet = 0;
            if (std::sscanf(row.c_str(), "%d,%d,%d", &s, &flight, &planet) == 3 && s == seed &&
                planet >= 1)
                landed = true;
        }
        EXPECT_TRUE(landed) << "seed " << seed << " never reached planet 1 in " << kFlights
                            << " flights\n"
                            << csv;
    }
    const std::string html = Read(dir / "bal.html");
    EXPECT_EQ(Count(html, "<svg"), 2u);
    EXPECT_EQ(Count(html, "<polyline"), 4u);  // two seeds on each of the two plots
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

// Seeds whose desk once held a loot box behind a tall part in the front row, or a pair of
// parts whose drag the front part swallowed: a bot that taps only object centres kept tapping
// and never bought again, so these stayed on the launch pad or on planet 2. A bot that touches
// what it can see and gives up moves that change nothing keeps climbing.
TEST(Autoplay, ClimbsPastPartsThatHideBoxesAndMovesThatDoNothing) {
    const TestDir dir;
    constexpr int kFlights = 10;
    auto r = Sim("--balance 2 --seed 13 --flights " + std::to_string(kFlights) +
                 " --dt 0.05 --quiet --report " + (dir / "run").string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("finished no flight"), std::string::npos) << r.out;
    const std::string csv = Read(dir / "run.csv");
    for (int seed : {13, 14}) {
        int planet = -1, merge = 0;
        std::istringstream rows(csv);
        for (std::string row; std::getline(rows, row);) {
            int s = 0, flight = 0, p = 0, score = 0, m = 0;
            long long money = 0, diamonds = 0;
            if (std::sscanf(row.c_str(), "%d,%d,%d,%d,%lld,%lld,%d", &s, &flight, &p, &score,
                            &money, &diamonds, &m) == 7 &&
                s == seed && flight == kFlights)
                planet = p, merge = m;
        }
        EXPECT_GE(planet, 2) << "seed " << seed << "\n" << csv;
        EXPECT_GE(merge, 3) << "seed " << seed << "\n" << csv;
    }
}

// The same seed plays the same game: every decision comes from the scene, the save and the
// seeded generator, so two runs write the same report rows.
TEST(Autoplay, SameSeedPlaysTheSameFlights) {
    const TestDir dir;
    std::array<std::string, 2> csv;
    for (size_t k = 0; k < csv.size(); ++k) {
        const fs::path base = dir / ("run" + std::to_string(k));
        auto r = Sim("--autoplay --seed 7 --flights 6 --dt 0.05 --quiet --report " + base.string());
        ASSERT_EQ(r.code, 0) << r.out;
        csv[k] = Read(base.string() + ".csv");
    }
    // The last column is game time since boot and the one before a flight's length: both
    // belong to the play, so the whole rows must match.
    EXPECT_EQ(Count(csv[0], "\n"), 7u) << csv[0];
    EXPECT_EQ(csv[0], csv[1]);
}

// Bad autoplay options are refused with a clear line, never half-run.
TEST(Autoplay, RefusesBadOptions) {
    const TestDir dir;
    for (const std::string& args :
         {std::string("--autoplay --flights 0"), "--report " + (dir / "x").string(),
          std::string("--autoplay --script nothing.txt"), std::string("--balance abc")}) {
        auto r = Sim(args);
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("orbit-sim: "), std::string::npos) << args << "\n" << r.out;
    }
}
