#pragma once
// The command-line options the desktop game and the headless runner share, parsed with CLI11:
// each program registers these on its own `CLI::App`, adds its own options, then parses. Values
// are typed and checked while parsing: a whole number is digits only ("2.5", "1e3", "0x10" are
// refused), a real number is finite, both within the option's range, a path is never empty, and
// a --pref entry must be one the save store would take. A repeated option keeps its last value
// (--pref keeps every one). Nothing is written before the whole command line is accepted.
#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/GameApp.h"

class GameOptions {
public:
    static constexpr long long kMaxFrames = 1000000000LL;

    GameAppOptions app;   // --data-dir, --remote-config, --seed, --pref
    long long frames;     // --frames; each program sets its default before AddTo
    double seconds = -1;  // --seconds; negative: not given
    std::string script;   // --script
    bool printPaths = false;
    bool dataDirGiven = false;
    bool adsGiven = false;
    std::vector<std::pair<std::string, std::string>>
        adsOptions;  // the --ads-* options given, as applied

    explicit GameOptions(long long defaultFrames) : frames(defaultFrames) {}

    /// Sets `cli`'s option defaults (a repeated option keeps its last value) and registers the
    /// shared options, writing into this object; call before adding the program's own options.
    /// `version` is the line --version prints. Ads options are applied to the ad mediation as
    /// they are parsed.
    void AddTo(CLI::App& cli, const std::string& version);

    /// Parses the command line: -1 to run, 0 after --help or --version (printed on `out`), 2 for
    /// a bad command line (a message naming the option on `err`, prefixed with the program's name).
    static int Parse(CLI::App& cli, int argc, char** argv, std::ostream& out, std::ostream& err);

    /// A whole number in [min, max], digits only with an optional sign; register it with
    /// `->transform` so CLI11 reads it in plain decimal ("010" is ten, not octal eight).
    static CLI::Validator Whole(long long min, long long max);
    /// A finite real number in [min, max].
    static CLI::Validator Real(double min, double max);
    /// A path that is not empty (an empty one would fall back to the player's own files).
    static CLI::Validator Path();
    /// A save entry KEY=TYPE:VALUE the store takes (int, float, string).
    static CLI::Validator Pref();
};
