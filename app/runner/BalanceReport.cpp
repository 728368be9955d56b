/*
 * Turns the flight records of several bot runs into plain-text tables, a CSV file and one HTML
 * page with inline SVG charts. The small queries, which find the planet reached by a flight, the
 * first flight on a planet and a median, feed the three text tables. The page embeds those tables
 * and adds two line charts and a flight list, and the last method writes the CSV and the page to
 * disk. No state is kept between calls: each report is computed afresh from the runs, which are
 * only read.
 */
#include "app/runner/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Ten entries, matched by the `k % 10` in both the polylines and the legend of Chart; a change to
// the size has to change both.
const char* kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                          "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};

// Keeps four significant digits and switches to an exponent for large values: 12.3456 gives 12.35,
// 123456 gives 1.235e+05. The time columns of the CSV go through here too.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// An axis label a designer reads at a glance: 950, 12K, 3.4M, 1.2B.
std::string Short(double v) {
    const char* units[] = {"", "K", "M", "B", "T"};
    // `u < 4` keeps the index inside `units`, so values past the trillions stay in T with a larger
    // number. 1234567 is divided twice and gives 1.23M.
    int u = 0;
    while (std::abs(v) >= 1000 && u < 4) v /= 1000, ++u;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g%s", v, units[u]);
    return buf;
}

// Ends the table's line without the blanks its last cell left.
void EndLine(std::ostringstream& s) {
    std::string text = s.str();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Replacing the text puts the write position back at the start, so without the seek below the
    // next output would overwrite the table from its first character.
    s.str(text + "\n");
    s.seekp(0, std::ios::end);
}

// The highest planet any run reached.
int TopPlanet(const std::vector<SeedRun>& runs) {
    // Stays 0 when there are no flights, in which case Ladder prints its header alone.
    int top = 0;
    for (const SeedRun& r : runs)
        for (const FlightRecord& f : r.flights) top = std::max(top, f.planet);
    return top;
}

// One SVG line chart: x = flight, y = value(record), a polyline per seed.
template <typename F>
std::string Chart(const std::vector<SeedRun>& runs, const std::string& title, F value,
                  bool logScale) {
    const double W = 760, H = 300, L = 60, R = 20, T = 30, B = 40;
    // Both maxima start at 1 so the scales never divide by zero, even with no runs or with only
    // zero values. `value` has to return a double, since std::max needs both arguments of one
    // type.
    size_t maxFlights = 1;
    double maxV = 1;
    for (const SeedRun& r : runs) {
        maxFlights = std::max(maxFlights, r.flights.size());
        for (const FlightRecord& f : r.flights) maxV = std::max(maxV, value(f));
    }
    // SVG's y grows downwards, hence `1 - k`. The log scale uses 1 + v so that 0 lands on the
    // axis: with maxV 999, v = 9 gives k = 1/3 and y = 30 + 230 * 2/3, about 183.
    auto y = [&](double v) {
        double k = logScale ? std::log10(1 + std::max(0.0, v)) / std::log10(1 + maxV) : v / maxV;
        return T + (H - T - B) * (1 - k);
    };
    // Flights count from 1, so flight 1 sits on the left edge (60) and the longest run's last
    // flight on the right one (740). A single flight would make the divisor 0, so it is held at 1.
    auto x = [&](double flight) {
        return L + (W - L - R) * (flight - 1) / std::max<double>(1, double(maxFlights) - 1);
    };
    std::ostringstream s;
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << W << "' height='" << H
      << "' viewBox='0 0 " << W << " " << H
      << "'>\n<rect width='100%' height='100%' fill='#fff'/>\n"
      << "<text x='" << L << "' y='18' font-size='14' font-family='sans-serif'>" << title
      << "</text>\n"
      << "<line x1='" << L << "' y1='" << H - B << "' x2='" << W - R << "' y2='" << H - B
      << "' stroke='#000'/>\n"
      << "<line x1='" << L << "' y1='" << T << "' x2='" << L << "' y2='" << H - B
      << "' stroke='#000'/>\n";
    // Ticks: powers of ten on a log scale, whole steps otherwise.
    std::vector<double> ticks;
    if (logScale) {
        // The small allowance keeps the top tick when the maximum is itself a power of ten and
        // rounding falls just short; 0 gets no tick on this scale.
        for (double v = 1; v <= maxV * 1.0001; v *= 10) ticks.push_back(v);
    } else {
        // The step is a whole number of at least 1: a maximum of 12 gives step 3 and ticks 0, 3,
        // 6, 9, 12.
        const double step = std::max(1.0, std::ceil(maxV / 5));
        for (double v = 0; v <= maxV + 1e-9; v += step) ticks.push_back(v);
    }
    for (double v : ticks) {
        s << "<text x='" << L - 6 << "' y='" << y(v) + 4
          << "' font-size='11' text-anchor='end' font-family='sans-serif'>" << Short(v)
          << "</text>\n";
        // SVG paints in document order, so the grid is written before the polylines to stay behind
        // them.
        s << "<line x1='" << L << "' y1='" << y(v) << "' x2='" << W - R << "' y2='" << y(v)
          << "' stroke='#eee'/>\n";
    }
    // Five labels at even quarters of the range: 101 flights give 1, 26, 51, 76 and 101. Only the
    // text is rounded; the position uses the exact fraction.
    for (int i = 0; i <= 4; ++i) {
        double f = 1 + (double(maxFlights) - 1) * i / 4;
        s << "<text x='" << x(f) << "' y='" << H - B + 16
          << "' font-size='11' text-anchor='middle' font-family='sans-serif'>" << Num(std::round(f))
          << "</text>\n";
    }
    s << "<text x='" << (L + W - R) / 2 << "' y='" << H - 6
      << "' font-size='12' text-anchor='middle' font-family='sans-serif'>flight</text>\n";
    for (size_t k = 0; k < runs.size(); ++k) {
        s << "<polyline fill='none' stroke-width='1.5' stroke='" << kColours[k % 10]
          << "' points='";
        for (const FlightRecord& f : runs[k].flights)
            s << Num(x(f.flight)) << "," << Num(y(value(f))) << " ";
        s << "'><title>seed " << runs[k].seed << "</title></polyline>\n";
    }
    s << "</svg>\n";
    // The legend: one swatch per seed (colours repeat after ten).
    s << "<p style='font-size:12px'>";
    for (size_t k = 0; k < runs.size(); ++k)
        s << "<span style='white-space:nowrap;margin-right:10px'><span style='display:inline-block;"
             "width:14px;height:3px;vertical-align:middle;background:"
          << kColours[k % 10] << "'></span> seed " << runs[k].seed << "</span> ";
    s << "</p>\n";
    return s.str();
}

}  // namespace

int BalanceReport::PlanetAfter(const SeedRun& run, int flight) {
    if (run.flights.empty() || flight < 1) return 0;
    // A flight past the end of the run is clamped to the last one, so a caller that must tell a
    // short run apart checks the length first, as Table does.
    const size_t i = std::min(run.flights.size(), static_cast<size_t>(flight)) - 1;
    // Takes the best planet so far rather than that of the last flight: planets 1, 3, 2 give 3
    // after flight 3.
    int best = 0;
    for (size_t k = 0; k <= i; ++k) best = std::max(best, run.flights[k].planet);
    return best;
}

int BalanceReport::FirstFlightOn(const SeedRun& run, int planet) {
    // Uses >= because a flight may skip planets: a run going from planet 1 to 4 has its first
    // flight on 2, 3 and 4 at the same record. The 0 for "never" relies on flights being numbered
    // from 1.
    for (const FlightRecord& f : run.flights)
        if (f.planet >= planet) return f.flight;
    return 0;
}

// Takes its argument by value because it sorts; the caller's order is untouched. An even count
// averages the middle two, so 9, 1, 4, 2 gives 3, and an empty list gives 0.
double BalanceReport::Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string BalanceReport::Table(const std::vector<SeedRun>& runs) {
    std::ostringstream s;
    char line[200];
    s << "seed  flights  planet@10  planet@50  planet@100  first on planet 1 / 2 / 3 (0 = never)\n";
    std::vector<double> p10, p50, p100, f1, f2, f3;
    // A run shorter than the column's flight has no value there ("-").
    auto cell = [](const SeedRun& r, int flight, std::vector<double>& column, int width) {
        char buf[32];
        if (r.flights.size() < static_cast<size_t>(flight)) {
            std::snprintf(buf, sizeof buf, "%*s", width, "-");
        } else {
            const int p = PlanetAfter(r, flight);
            // Formatting a cell also collects its value for the median row, so runs too short for
            // the column are left out of that median instead of counting as 0.
            column.push_back(p);
            std::snprintf(buf, sizeof buf, "%*d", width, p);
        }
        return std::string(buf);
    };
    for (const SeedRun& r : runs) {
        const int x = FirstFlightOn(r, 1), y = FirstFlightOn(r, 2), z = FirstFlightOn(r, 3);
        const std::string a = cell(r, 10, p10, 9), b = cell(r, 50, p50, 9),
                          c = cell(r, 100, p100, 10);
        std::snprintf(line, sizeof line, "%4llu  %7zu  %s  %s  %s  %5d / %d / %d\n", r.seed,
                      r.flights.size(), a.c_str(), b.c_str(), c.c_str(), x, y, z);
        s << line;
        // A planet never reached counts as one flight past the run for the median.
        const double never = static_cast<double>(r.flights.size()) + 1;
        // The row above prints 0 for a planet never reached, but a 0 here would pull the median
        // towards "early". With three runs of 100 flights reaching a planet on 40, 60 and never,
        // the values are 40, 60, 101 and the median is 60.
        f1.push_back(x ? x : never), f2.push_back(y ? y : never), f3.push_back(z ? z : never);
    }
    auto med = [](const std::vector<double>& v, int width) {
        char buf[32];
        if (v.empty())
            std::snprintf(buf, sizeof buf, "%*s", width, "-");
        else
            std::snprintf(buf, sizeof buf, "%*.1f", width, Median(v));
        return std::string(buf);
    };
    std::snprintf(line, sizeof line, "median       %s  %s  %s  %5.1f / %.1f / %.1f\n",
                  med(p10, 9).c_str(), med(p50, 9).c_str(), med(p100, 10).c_str(), Median(f1),
                  Median(f2), Median(f3));
    s << line;
    return s.str();
}

double BalanceReport::MedianAt(const std::vector<SeedRun>& runs, int flight,
                               int64_t (*value)(const FlightRecord&)) {
    // Picks the record by position, flight - 1, and skips runs that are too short. The -1 for "no
    // run got that far" works as a marker only while the values themselves are not negative.
    std::vector<double> v;
    for (const SeedRun& r : runs)
        if (flight >= 1 && r.flights.size() >= static_cast<size_t>(flight))
            v.push_back(static_cast<double>(value(r.flights[static_cast<size_t>(flight) - 1])));
    return v.empty() ? -1 : Median(std::move(v));
}

std::string BalanceReport::Economy(const std::vector<SeedRun>& runs) {
    std::ostringstream s;
    char line[200];
    int top = 0;
    for (const SeedRun& r : runs) top = std::max(top, r.topPlanet);
    // When no run carries a ladder top, the highest planet actually reached stands in for it.
    if (top == 0) top = TopPlanet(runs);
    std::snprintf(line, sizeof line,
                  "economy over %zu seed(s), medians; a planet never reached counts as one flight "
                  "past the run\n",
                  runs.size());
    s << line;
    const std::string topName = "top " + std::to_string(top);
    // The label is 22 characters, longer than the width of 21, which is only a minimum; the
    // columns therefore still line up with the %-22s rows below.
    std::snprintf(line, sizeof line, "%-21s%9s%9s%9s%9s\n", "first flight on planet", "1", "5",
                  "10", topName.c_str());
    s << line;
    // The last column repeats an earlier one when the top is 1, 5 or 10.
    const int planets[] = {1, 5, 10, top};
    std::snprintf(line, sizeof line, "%-22s", "median");
    s << line;
    for (int p : planets) {
        std::vector<double> firsts;
        for (const SeedRun& r : runs) {
            const int f = FirstFlightOn(r, p);
            firsts.push_back(f ? f : static_cast<double>(r.flights.size()) + 1);
        }
        std::snprintf(line, sizeof line, "%9.1f", Median(firsts));
        s << line;
    }
    std::snprintf(line, sizeof line, "\n%-22s%9s%9s%9s%9s\n", "goal", "3-5", "", "", "60-120");
    s << line;

    const int at[] = {5, 20, 50};
    std::snprintf(line, sizeof line, "%-16s", "at flight");
    s << line;
    for (int flight : at) {
        std::snprintf(line, sizeof line, "  %10d        ", flight);
        s << line;
    }
    EndLine(s);
    auto earnings = [](const FlightRecord& f) { return f.earnings; };
    struct Row {
        const char* name;
        int64_t (*value)(const FlightRecord&);
    };
    // Captureless lambdas convert to the plain function pointers that MedianAt takes. The earnings
    // row has to stay first, because the loop below recognises it by its address and prints it
    // without a ratio.
    const Row rows[] = {
        {"flight earnings", earnings},
        {"offline 4 h", [](const FlightRecord& f) { return f.offline4h; }},
        {"VIP money", [](const FlightRecord& f) { return f.vipMoney; }},
        {"next part price", [](const FlightRecord& f) { return f.partPrice; }},
    };
    for (const Row& row : rows) {
        std::snprintf(line, sizeof line, "%-16s", row.name);
        s << line;
        for (int flight : at) {
            const double v = MedianAt(runs, flight, row.value);
            const double e = MedianAt(runs, flight, earnings);
            if (v < 0) {
                std::snprintf(line, sizeof line, "  %10s        ", "-");
            } else if (&row == &rows[0]) {
                std::snprintf(line, sizeof line, "  %10.0f        ", v);
            } else if (e > 0) {
                // A ratio of two medians, not the median of each run's ratio. Values under 0.5 or
                // over 3 get a star: 700 against earnings of 200 prints 3.50x*. Every branch here
                // fills 20 characters, matching the heading cells.
                const double k = v / e;
                std::snprintf(line, sizeof line, "  %10.0f %5.2fx%s", v, k,
                              k < 0.5 || k > 3 ? "*" : " ");
            } else {
                std::snprintf(line, sizeof line, "  %10.0f      - ", v);
            }
            s << line;
        }
        EndLine(s);
    }
    return s.str();
}

std::string BalanceReport::Ladder(const std::vector<SeedRun>& runs) {
    std::ostringstream s;
    s << "planet  seeds there  median first flight  earliest  latest\n";
    char line[120];
    for (int planet = 1, top = TopPlanet(runs); planet <= top; ++planet) {
        // Holds only the seeds that reached the planet, unlike Table and Economy, where a miss
        // counts as one flight past the run; the medians can therefore differ.
        std::vector<double> firsts;
        for (const SeedRun& r : runs)
            if (int f = FirstFlightOn(r, planet)) firsts.push_back(f);
        if (firsts.empty()) continue;
        // `lo` and `hi` are iterators into `firsts`, so the list must not be empty or change
        // before they are printed. Median sorts its own copy and leaves them valid.
        const auto [lo, hi] = std::minmax_element(firsts.begin(), firsts.end());
        std::snprintf(line, sizeof line, "%6d  %5zu of %-4zu  %19.1f  %8.0f  %6.0f\n", planet,
                      firsts.size(), runs.size(), Median(firsts), *lo, *hi);
        s << line;
    }
    return s.str();
}

std::string BalanceReport::Csv(const std::vector<SeedRun>& runs) {
    std::ostringstream s;
    // The names have to keep the order of the fields streamed below; a new column goes in both
    // places.
    s << "seed,flight,planet,score,money,diamonds,merge_level,rocket,best_part,flight_seconds,game_"
         "seconds,earnings,part_price,offline_4h,vip_money\n";
    for (const SeedRun& r : runs)
        for (const FlightRecord& f : r.flights)
            s << r.seed << "," << f.flight << "," << f.planet << "," << f.score << "," << f.money
              << "," << f.diamonds << "," << f.mergeLevel << "," << f.rocket << "," << f.bestPart
              << "," << Num(f.seconds) << "," << Num(f.gameTime) << "," << f.earnings << ","
              << f.partPrice << "," << f.offline4h << "," << f.vipMoney << "\n";
    return s.str();
}

std::string BalanceReport::Html(const std::vector<SeedRun>& runs) {
    std::ostringstream s;
    s << "<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>Orbit Garage autoplay "
         "report</title>\n"
      << "<style>body{font-family:sans-serif;margin:20px} pre{background:#f6f6f6;padding:8px}"
      << " table{border-collapse:collapse} td,th{border:1px solid #ccc;padding:2px "
         "6px;text-align:right}</style>"
      << "</head><body>\n<h1>Autoplay report</h1>\n<p>" << runs.size()
      << " seed(s); in the charts one line per seed.</p>\n";
    // The text tables are aligned with blanks, which <pre> preserves.
    s << "<h2>Balance</h2>\n<pre>" << Table(runs) << "</pre>\n";
    s << "<h2>Economy</h2>\n<pre>" << Economy(runs) << "</pre>\n";
    s << "<h2>Ladder</h2>\n<p>The flight on which the seeds first reached each planet.</p>\n<pre>"
      << Ladder(runs) << "</pre>\n";
    s << "<h2>Planet over flights</h2>\n"
      << Chart(
             runs, "planet", [](const FlightRecord& f) { return double(f.planet); }, false);
    s << "<h2>Money over flights</h2>\n"
      << Chart(
             runs, "money (log scale)", [](const FlightRecord& f) { return double(f.money); },
             true);
    s << "<h2>Flights</h2>\n<table><tr><th>seed</th><th>flight</th><th>planet</th><th>score</"
         "th><th>money</th>"
      << "<th>diamonds</th><th>merge level</th><th>rocket</th><th>best "
         "part</th><th>seconds</th></tr>\n";
    for (const SeedRun& r : runs)
        for (const FlightRecord& f : r.flights)
            s << "<tr><td>" << r.seed << "</td><td>" << f.flight << "</td><td>" << f.planet
              << "</td><td>" << f.score << "</td><td>" << f.money << "</td><td>" << f.diamonds
              << "</td><td>" << f.mergeLevel << "</td><td>" << f.rocket << "</td><td>" << f.bestPart
              << "</td><td>" << Num(f.seconds) << "</td></tr>\n";
    s << "</table>\n</body></html>\n";
    return s.str();
}

bool BalanceReport::Write(const std::filesystem::path& base, const std::vector<SeedRun>& runs,
                          std::string& error) {
    // Both texts are built before the first file is opened. If the second file fails, the first
    // one stays on disk.
    for (const auto& [ext, text] : {std::pair{".csv", Csv(runs)}, std::pair{".html", Html(runs)}}) {
        std::filesystem::path p = base;
        // Appends the extension instead of replacing one: a base of "run.v2" gives "run.v2.csv"
        // and "run.v2.html".
        p += ext;
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first makes a failed write of buffered text show in the stream state tested
        // next; an open that failed is caught by the same test.
        out.flush();
        if (!out) return error = "cannot write " + p.string(), false;
    }
    return true;
}
