#pragma once
// The autoplay's report for designers: one CSV row per flight and a self-contained HTML page
// (inline SVG, no scripts or downloads) with the planet and the money over the flights, one
// line per seed. A balance summary reads the planet reached by given flights and the median
// over seeds.
#include <filesystem>
#include <string>
#include <vector>

#include "app/runner/Autoplay.h"

struct SeedRun {
    unsigned long long seed = 1;
    std::vector<FlightRecord> flights;
    double wallSeconds = 0;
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
