#pragma once
// The autoplay's report for designers: one CSV row per flight and a self-contained HTML page
// (inline SVG, no scripts or downloads) with the planet and the money over the flights, one
// line per seed. A balance summary reads the planet reached by given flights and the median
// over seeds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/Autoplay.h"

struct SeedRun {
    unsigned long long seed = 1;
    std::vector<FlightRecord> flights;
    double wallSeconds = 0;
    int topPlanet = 0;  // the last planet of the ladder
};

class BalanceReport {
public:
    /// The planet stood on after flight `flight` (the last flight's when the run was shorter; 0
    /// when there was none).
    static int PlanetAfter(const SeedRun& run, int flight);
    /// The first flight that ended on planet `planet` or farther, 0 when none did.
    static int FirstFlightOn(const SeedRun& run, int planet);
    /// The median of `values` (the mean of the middle two for an even count); 0 when empty.
    static double Median(std::vector<double> values);
    /// The text table: per seed the planet by flight 10/50/100 and the first flight on planets
    /// 1..3, then the medians.
    static std::string Table(const std::vector<SeedRun>& runs);
    /// The economy's goals: the median first flight on planets 1, 5, 10 and the top one, and at
    /// flights 5, 20 and 50 the median flight earnings next to the median offline (4 h) pay, VIP
    /// money prize and next part price, each with its ratio to the earnings (goals: planet 1 by
    /// flight 3-5, the top by 60-120, every ratio 0.5-3; a ratio outside is marked "*").
    static std::string Economy(const std::vector<SeedRun>& runs);
    /// The median over the runs that played flight `flight` of `value(that flight)`; -1 when none
    /// did.
    static double MedianAt(const std::vector<SeedRun>& runs, int flight,
                           int64_t (*value)(const FlightRecord&));
    /// Per planet: how many seeds reached it and the median, earliest and latest first flight.
    static std::string Ladder(const std::vector<SeedRun>& runs);
    /// Writes `base`.csv and `base`.html; false with `error` when a file cannot be written.
    static bool Write(const std::filesystem::path& base, const std::vector<SeedRun>& runs,
                      std::string& error);
    /// The CSV text (header line, then seed,flight,planet,score,money,... per flight).
    static std::string Csv(const std::vector<SeedRun>& runs);
    /// The HTML page.
    static std::string Html(const std::vector<SeedRun>& runs);
};
