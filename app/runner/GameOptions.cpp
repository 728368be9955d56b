/*
 * Defines the shared command-line options, checks their values and turns the parse result into an
 * exit code. AddTo() registers the options on the program's CLI::App with the validators built
 * here, and Parse() then runs them. A validator returns an empty string to accept a text and a
 * message to refuse it, which CLI11 raises as an error that Parse() prints. Accepted values land
 * in this object, while the ads options also go straight to the ad mediation.
 */
#include "app/runner/GameOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "app/runner/GameApp.h"
#include "platform/AdMediation.h"
#include "platform/MemoryPrefsStore.h"

namespace {

// Default stream formatting keeps the limits short in messages: 0 prints as "0" and 1e7 as
// "1e+07", where std::to_string would add six decimals.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

CLI::Validator GameOptions::Whole(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            const std::string want =
                "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
            // The sign is skipped only when something follows it, so a lone "-" is tested as a
            // digit and refused. An empty text fails on the next line.
            size_t i = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
            bool digits = i < text.size();
            for (size_t k = i; k < text.size(); ++k)
                digits = digits && text[k] >= '0' && text[k] <= '9';
            if (!digits) return "'" + text + "' is not " + want;
            errno = 0;
            const long long v = std::strtoll(text.c_str(), nullptr, 10);
            // strtoll clamps on overflow, so errno has to be checked as well: with a maximum of
            // INT64_MAX, 9223372036854775808 would come back as exactly that maximum and pass.
            if (errno == ERANGE || v < min || v > max)
                return "'" + text + "' is out of range; expected " + want;
            // The rewritten text is what gets converted, so "010" becomes "10" and "+7" becomes
            // "7".
            text = std::to_string(v);  // CLI11 itself would read "010" as octal
            return {};
        },
        "");
}

CLI::Validator GameOptions::Real(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            const double v = text.empty() ? 0 : std::strtod(text.c_str(), &end);
            // The end pointer must reach the end of the text, which refuses "5s". The finite test
            // is needed for "nan", which strtod accepts and which passes both range comparisons.
            if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE ||
                !std::isfinite(v) || v < min || v > max)
                return "'" + text + "' is not a number from " + Number(min) + " to " + Number(max);
            return {};
        },
        "");
}

// Looks only at emptiness; whether the path exists is not checked here.
CLI::Validator GameOptions::Path() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (!text.empty()) return {};
            return "needs a path; an empty one is refused (it would fall back to the player's own "
                   "files)";
        },
        "");
}

CLI::Validator GameOptions::Pref() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The first '=' ends the key, so a string value may contain more of them. One at
            // position 0 would mean an empty key.
            const auto eq = text.find('=');
            if (eq == std::string::npos || eq == 0)
                return "needs KEY=int:V, KEY=float:V or KEY=string:V, got '" + text + "'";
            // The entry is tried on a throwaway store, so the command line accepts exactly what
            // GameApp::WritePref accepts, and a bad entry is reported before the real store is
            // opened.
            platform::MemoryPrefsStore probe;
            std::string error;
            if (!GameApp::WritePref(probe, text.substr(0, eq), text.substr(eq + 1), error))
                return error;
            return {};
        },
        "");
}

// The registered options keep pointers to this object, so it must stay in place until parsing is
// over.
void GameOptions::AddTo(CLI::App& cli, const std::string& version) {
    // CLI11 copies these defaults into an option when it is added, so they have to be set before
    // the first one.
    cli.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    cli.get_formatter()->column_width(26);
    cli.set_version_flag("--version", version, "print the version, then exit");
    cli.add_option("--frames", frames, "exit after N frames")
        ->type_name("N")
        ->transform(Whole(0, kMaxFrames));
    cli.add_option("--seconds", seconds, "exit after S seconds of play")
        ->type_name("S")
        ->check(Real(0, 1e7));
    // The seed stops at INT64_MAX, although its field is unsigned, because Whole() works in long
    // long.
    cli.add_option("--seed", app.seed, "random seed (default 1)")
        ->type_name("N")
        ->transform(Whole(0, INT64_MAX));
    cli.add_option_function<std::string>(
           "--data-dir", [this](const std::string& dir) { app.dataDir = dir, dataDirGiven = true; },
           "save store and logs (default: the player's data directory)")
        ->type_name("DIR")
        ->check(Path());
    cli.add_option_function<std::string>(
           "--remote-config", [this](const std::string& file) { app.remoteConfig = file; },
           "remote configuration JSON")
        ->type_name("FILE")
        ->check(Path());
    cli.add_option("--script", script, "replay a touch and event script (see the README)")
        ->type_name("FILE")
        ->check(Path());
    cli.add_option_function<std::vector<std::string>>(
           "--pref",
           [this](const std::vector<std::string>& entries) {
               for (const std::string& e : entries) {
                   // The Pref() check has already run when this callback is called, so an '=' is
                   // certain to be found. "speed=int:5" becomes the pair "speed" and "int:5".
                   const auto eq = e.find('=');
                   app.prefs.emplace_back(e.substr(0, eq), e.substr(eq + 1));
               }
           },
           "write a save entry before boot (int, float, string; repeatable)")
        ->type_name("KEY=TYPE:VALUE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false)
        ->check(Pref());
    // `value` is the placeholder the help shows after the option's name, not a default.
    struct Ads {
        const char *name, *value, *help;
    };
    static const Ads kAds[] = {
        {"--ads-key", "KEY",
         "ad-mediation application key (else settings.json \"ads\".appKey; none: no ads)"},
        {"--ads-fill", "SHARE", "share of ad loads that fill, 0..1 (default 1)"},
        {"--ads-load-delay", "S",
         "seconds until an ad is ready, again after each show (default 2)"},
        {"--ads-duration", "S", "countdown of the placeholder ad (default 5)"},
        {"--ads-auto", "MODE",
         "finish|skip|fail|off: what a shown ad does without a tap (default off)"},
    };
    for (const Ads& a : kAds) {
        // Copied into the callback, which runs during parsing, long after this loop has ended.
        const std::string name = a.name;
        cli.add_option_function<std::string>(
               name,
               [this, name](const std::string& value) {
                   std::string error;
                   // ValidationError is a CLI::ParseError, so a refused value ends in Parse() like
                   // any other bad argument, with exit code 2. The option is recorded below only
                   // once it has been applied.
                   if (!platform::AdMediation::Instance().ApplyOption(name, value, error))
                       throw CLI::ValidationError(error);
                   adsGiven = true;
                   adsOptions.emplace_back(name, value);
               },
               a.help)
            ->type_name(a.value);
    }
    cli.add_flag("--print-paths", printPaths,
                 "print where the content and other files are read from, then exit");
}

// The more specific exceptions must be caught first: help, version and extra arguments all derive
// from CLI::ParseError, so the last handler would otherwise report a request for help as an error.
int GameOptions::Parse(CLI::App& cli, int argc, char** argv, std::ostream& out, std::ostream& err) {
    try {
        cli.parse(argc, argv);
        // -1 cannot be mistaken for an exit code used here, so the caller can return any other
        // result as it is.
        return -1;
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << cli.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ExtrasError&) {
        const std::vector<std::string> extra = cli.remaining();
        const std::string first = extra.empty() ? "" : extra.front();
        // rfind with position 0 tests only the start of the text: "--foo" is called an unknown
        // option, "foo" an unexpected argument. Only the first leftover is named.
        err << cli.get_name() << ": "
            << (first.rfind('-', 0) == 0 ? "unknown option '" + first + "'"
                                         : "unexpected argument '" + first + "'")
            << "\nrun " << cli.get_name() << " --help for the options\n";
        return 2;
    } catch (const CLI::ParseError& e) {
        err << cli.get_name() << ": " << e.what() << "\nrun " << cli.get_name()
            << " --help for the options\n";
        return 2;
    }
}
