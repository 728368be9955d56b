/*
 * Runs the game without a window by stepping it in a loop with a fixed frame time. After parsing
 * the options, RunSim prints the content path, hands over to the autoplay bot, or plays a script,
 * possibly an empty one, for a set number of frames. Both ways of playing build a GameApp, attach
 * a journal if asked, let the bot or script act before each frame, and quit the app before summing
 * up. The result is 0 on success, 1 when a script command failed or the bot got stuck, and 2 for
 * bad options, an unreadable script or an unwritten report.
 */
#include "app/runner/SimRunner.h"

#include <cxxabi.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/runner/Autoplay.h"
#include "app/runner/BalanceReport.h"
#include "app/runner/GameApp.h"
#include "app/runner/GameOptions.h"
#include "app/runner/ObjectPoint.h"
#include "app/runner/ProgramVersion.h"
#include "app/runner/SaveJournal.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/Log.h"
#include "game/content/GameAssets.h"
#include "game/core/EventNames.h"
#include "game/core/RaiseTrace.h"
#include "game/garage/TutorialManager.h"
#include "platform/AdMediation.h"
#include "platform/MemoryPrefsStore.h"

namespace {

struct SimOptions {
    GameOptions shared{600};
    double dt = 1.0 / 60;
    bool trace = false;
    bool dumpPrefs = false;
    bool dumpScene = false;
    bool autoplay = false;
    bool quiet = false;
    long long flights = 10;
    // 0 means --balance was not given; the option itself accepts only 1 and up.
    long long balanceSeeds = 0;
    std::string report;
    std::string saveJournal;
};

// -1 parsed, 0 help or version shown, 2 bad options (message printed on `err`).
int ParseOptions(int argc, char** argv, SimOptions& o, std::ostream& out, std::ostream& err) {
    CLI::App cli(
        "The headless runner: the real game without a window, stepped with a fixed frame time.",
        "orbit-sim");
    o.shared.AddTo(cli, ProgramVersion::Line("orbit-sim"));
    // These options are registered by AddTo above, and get_option throws for an unknown name, so
    // the calls must stay in this order.
    cli.get_option("--frames")->description("run N frames (default 600)");
    cli.get_option("--seconds")->description("run S seconds of game time instead");
    cli.get_option("--data-dir")
        ->description("save store and logs (default: the sim's own data directory)");
    cli.get_option("--print-paths")
        ->description("print where the shipped content is read from, then exit");
    // The lower bound also keeps dt above zero for the division that turns --seconds into frames.
    cli.add_option("--dt", o.dt, "frame time (default 1/60)")
        ->type_name("SECONDS")
        ->check(GameOptions::Real(1e-4, 1.0));
    cli.add_option_function<std::string>(
           "--content", [&o](const std::string& dir) { o.shared.app.contentDir = dir; },
           "read the content JSON files from DIR (a tuned copy of game/content/data)")
        ->type_name("DIR")
        ->check((GameOptions::Path() & CLI::ExistingDirectory).description(""));
    cli.add_flag("--trace-events", o.trace, "print every raised event: frame, name, arguments");
    cli.add_flag("--dump-prefs", o.dumpPrefs, "print every save entry as JSON at exit");
    cli.add_flag("--dump-scene", o.dumpScene,
                 "print the scene tree at exit (active flag, world position, components)");
    cli.add_option(
           "--save-journal", o.saveJournal,
           "after each save that succeeded, append its number and the stored entries (fsynced)")
        ->type_name("FILE")
        ->check(GameOptions::Path());
    cli.add_flag("--autoplay", o.autoplay,
                 "let the bot play (touches only) until --flights flights are done; without\n"
                 "--data-dir it starts from a fresh in-memory save, without ads options it\n"
                 "uses a local ads key with --ads-auto finish");
    cli.add_option("--flights", o.flights, "flights to play with --autoplay (default 10)")
        ->type_name("N")
        ->transform(GameOptions::Whole(1, 1000000));
    cli.add_option("--balance", o.balanceSeeds,
                   "autoplay SEEDS fresh games (seeds --seed, --seed+1, ...) and print the\n"
                   "balance table (planet by flight 10/50/100, first flight on planets 1-3)")
        ->type_name("SEEDS")
        ->transform(GameOptions::Whole(1, 100000));
    cli.add_option("--report", o.report,
                   "with --autoplay/--balance: write FILE.csv and FILE.html (plots)")
        ->type_name("FILE")
        ->check(GameOptions::Path());
    cli.add_flag("--quiet", o.quiet,
                 "with --autoplay/--balance: no line per flight, only the summary");
    // 0 or more ends the program here. The checks below look at combinations and need every single
    // option already parsed.
    if (int r = GameOptions::Parse(cli, argc, argv, out, err); r >= 0) return r;

    auto bad = [&err](const std::string& why) {
        err << "orbit-sim: " << why << "\nrun orbit-sim --help for the options\n";
        return 2;
    };
    // Has to come before the next two checks: otherwise --balance with --report would be refused,
    // and --balance with --script would be let through.
    if (o.balanceSeeds > 0) o.autoplay = true;
    if (!o.report.empty() && !o.autoplay) return bad("--report needs --autoplay or --balance");
    if (o.autoplay && !o.shared.script.empty())
        return bad("--autoplay and --script do not go together");
    // A negative value leaves the frame count as it is.
    if (o.shared.seconds >= 0) {
        // Rounds up so that the whole time is covered, less a sliver for rounding errors: a
        // quotient of 30.0000000001 gives 30 frames, not 31.
        const double frames = std::ceil(o.shared.seconds / o.dt - 1e-9);
        // Compared as a double, before the conversion below, because converting a value too large
        // for long long is undefined.
        if (frames > static_cast<double>(GameOptions::kMaxFrames))
            return bad("--seconds " + std::to_string(o.shared.seconds) + " at --dt " +
                       std::to_string(o.dt) + " is more than " +
                       std::to_string(GameOptions::kMaxFrames) + " frames; use a larger --dt");
        o.shared.frames = static_cast<long long>(frames);
    }
    return -1;
}

// Prints one object per line and recurses into its children, two spaces deeper per level. "(off)"
// shows the object's own flag, so a child of a switched-off parent can appear without it.
void DumpTree(engine::GameObject* go, int depth, std::ostream& out) {
    engine::Vec3 p = go->transform()->position();
    out << std::string(depth * 2, ' ') << (go->activeSelf() ? "" : "(off) ") << go->name() << "  @("
        << p.x << ", " << p.y << ", " << p.z << ")";
    for (const auto& c : go->components()) {
        // typeid on a reference to the base gives the component's actual class.
        const engine::Component& component = *c;
        const char* mangled = typeid(component).name();
        int status = 0;
        // The demangled name is allocated with malloc, so it is copied into a string and then
        // freed. On failure the mangled name is printed instead, and freeing null does nothing.
        char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string type = status == 0 && plain ? plain : mangled;
        std::free(plain);
        // 8 is the length of "engine::", so engine::BoxCollider prints as BoxCollider, while other
        // namespaces are kept.
        if (type.rfind("engine::", 0) == 0) type = type.substr(8);
        out << (c->enabled() ? " +" : " -") << type;
    }
    out << "\n";
    for (engine::Transform* t : go->transform()->children())
        DumpTree(t->gameObject(), depth + 1, out);
}

void DumpScene(engine::Engine& eng, std::ostream& out) {
    for (engine::GameObject* root : eng.Roots()) DumpTree(root, 0, out);
}

// Peak and current resident memory of this process in kB (VmHWM, VmRSS); 0 where unknown.
std::pair<long, long> MemoryKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    long hwm = 0, rss = 0;
    while (std::getline(in, line)) {
        // Both labels are six characters long; atol skips the blanks after them and stops at the
        // unit.
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
    }
    return {hwm, rss};
}

// The minimum widths keep the columns aligned from flight to flight, and the casts give %lld
// exactly the type it expects.
std::string FlightLine(const FlightRecord& f) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "flight %4d  planet %2d  score %7d  money %12lld  diamonds %7lld  merge %2d  "
                  "rocket %d  part %2d  %6.1f s",
                  f.flight, f.planet, f.score, static_cast<long long>(f.money),
                  static_cast<long long>(f.diamonds), f.mergeLevel, f.rocket, f.bestPart,
                  f.seconds);
    return buf;
}

// One autoplayed game from a fresh start; 0 when all flights were played, 1 when the bot got stuck.
int AutoplayOne(const SimOptions& o, uint64_t seed, SeedRun& run, std::ostream& out,
                std::ostream& err, bool terminal, long long seedIndex, long long seedCount) {
    // A copy, so the seed and the store choice of this game do not carry over to the next.
    GameAppOptions appOptions = o.shared.app;
    appOptions.seed = seed;
    if (!o.shared.dataDirGiven) appOptions.memoryStore = true;
    auto& ads = platform::AdMediation::Instance();
    // The ad client is a single shared instance, so whatever the previous seed's game left in it
    // is dropped first.
    ads.Reset();
    std::string error;
    if (!o.shared.adsGiven) {
        // A sensible player watches the rewarded videos: a local key, and each ad plays to its end.
        ads.ApplyOption("--ads-key", "autoplay-local", error);
        ads.ApplyOption("--ads-auto", "finish", error);
    } else {
        for (const auto& [k, v] : o.shared.adsOptions) ads.ApplyOption(k, v, error);
    }
    GameApp app(appOptions);
    // Declared after app and so destroyed before it, because the journal keeps a reference to the
    // app's store.
    std::unique_ptr<SaveJournal> journal;  // the kill test checks the bot's saves too
    if (!o.saveJournal.empty()) journal = std::make_unique<SaveJournal>(app.store(), o.saveJournal);
    if (o.shared.dataDirGiven) ads.LoadSettings(app.dataDir());
    engine::Engine& eng = app.engine();
    Autoplay bot(eng);
    run.seed = seed;
    const auto start = std::chrono::steady_clock::now();
    // At a dt of 1/60 this is 54000 frames.
    const double stuckAfter = 900;  // game seconds without a finished flight
    // Index of the first flight not yet printed; it carries over between frames so that each
    // flight is reported once.
    size_t reported = 0;
    int status = 0;
    // The loop has no limit of its own and ends through one of the two breaks below. Time is
    // computed from the frame number rather than summed, so rounding errors do not pile up over a
    // long game.
    for (long long frame = 0;; ++frame) {
        const double now = static_cast<double>(frame) * o.dt;
        // The bot acts before the step, as the script player does in RunSim.
        bot.BeforeFrame(now, o.dt);
        app.Frame(static_cast<float>(o.dt));
        const auto& flights = bot.flights();
        for (; reported < flights.size(); ++reported) {
            const FlightRecord& f = flights[reported];
            if (!o.quiet) {
                // Returns to the start of the line and erases the progress bar, which would
                // otherwise run into the flight's text.
                if (terminal) out << "\r\033[K";
                if (seedCount > 1) out << "seed " << seed << "  ";
                out << FlightLine(f) << "\n";
            }
            // Sits outside the quiet test, so memory is still reported every 100 flights and at
            // the last one with --quiet.
            if (f.flight % 100 == 0 || static_cast<long long>(f.flight) == o.flights) {
                auto [hwm, rss] = MemoryKb();
                out << (terminal ? "\r\033[K" : "") << "memory after flight " << f.flight
                    << ": peak RSS " << hwm / 1024 << " MB, RSS " << rss / 1024 << " MB\n";
            }
        }
        if (terminal && frame % 30 == 0) {
            // Counts across all seeds: 4 flights into the third of four games of 10 is 24 of 40,
            // which fills 18 of the 30 cells.
            const long long done = static_cast<long long>(flights.size()) + seedIndex * o.flights;
            const long long total = o.flights * seedCount;
            const int width = 30, filled = static_cast<int>(width * done / std::max(1LL, total));
            out << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] "
                << done << "/" << total << " flights" << std::flush;
        }
        // Tested before the stuck check, so a game that has all its flights is not reported as
        // stuck.
        if (static_cast<long long>(flights.size()) >= o.flights) break;
        if (bot.SecondsSinceProgress(now) > stuckAfter) {
            err << (terminal ? "\r\033[K" : "") << "orbit-sim: autoplay (seed " << seed
                << ") finished no flight in " << stuckAfter << " s of game time after flight "
                << flights.size() << "; last action: " << bot.lastAction() << ", state "
                << ToString(GameAssets::Instance().gameState.state) << ", tutorial "
                << ToString(TutorialManager::CurrentState()) << "\n";
            // Only this game ends; the flights it did finish are still handed back below.
            status = 1;
            break;
        }
    }
    // Copied out because the bot, which owns the list, goes away when this function returns.
    run.flights = bot.flights();
    run.topPlanet = bot.topPlanet();
    // Taken before Quit, so shutting down does not count as playing time.
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (terminal) out << "\r\033[K";
    app.Quit();
    return status;
}

int RunAutoplay(const SimOptions& o, std::ostream& out, std::ostream& err) {
    // The bar and its control codes appear only when out really is std::cout and stdout is a
    // terminal; a string stream or a redirected run gets plain lines.
    const bool terminal = &out == &std::cout && isatty(STDOUT_FILENO);
    // Without --balance the count is 0, and a single game is played.
    const long long seeds = std::max(1LL, o.balanceSeeds);
    std::vector<SeedRun> runs;
    int status = 0;
    double gameSeconds = 0, wall = 0;
    for (long long k = 0; k < seeds; ++k) {
        SeedRun run;
        // Seeds are consecutive: --seed 7 with --balance 3 plays 7, 8 and 9. The |= remembers a
        // stuck game while the remaining seeds still run.
        status |= AutoplayOne(o, o.shared.app.seed + static_cast<uint64_t>(k), run, out, err,
                              terminal, k, seeds);
        // Uses the last finished flight, so the time a stuck game spent after it is left out, and
        // a game without flights adds nothing.
        if (!run.flights.empty()) gameSeconds += run.flights.back().gameTime;
        wall += run.wallSeconds;
        runs.push_back(std::move(run));
    }
    size_t flights = 0;
    for (const SeedRun& r : runs) flights += r.flights.size();
    // Measured for the whole process, so the peak spans all the games just played.
    auto [hwm, rss] = MemoryKb();
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  "autoplay: %lld seed(s), %zu flights, %.0f s game time in %.1f s wall time: "
                  "%.0fx real time; "
                  "peak RSS %ld MB, RSS %ld MB\n",
                  seeds, flights, gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0,
                  hwm / 1024, rss / 1024);
    // The empty test guards back(): a lone game may have got stuck before its first flight.
    if (runs.size() == 1 && !runs[0].flights.empty()) {
        const FlightRecord& last = runs[0].flights.back();
        out << "autoplay: ended on planet " << last.planet << " with " << last.money << " money, "
            << last.diamonds << " diamonds, merge level " << last.mergeLevel << ", rocket "
            << last.rocket
            << "; first flight on planet 1: " << BalanceReport::FirstFlightOn(runs[0], 1) << "\n";
    }
    if (o.balanceSeeds > 0)
        out << BalanceReport::Table(runs) << BalanceReport::Economy(runs)
            << BalanceReport::Ladder(runs);
    out << buf;
    if (!o.report.empty()) {
        std::string error;
        // A failed report returns 2 even if a game got stuck as well; the tables and summary have
        // been printed by then.
        if (!BalanceReport::Write(o.report, runs, error)) {
            err << "orbit-sim: " << error << "\n";
            return 2;
        }
        out << "autoplay: report " << o.report << ".csv, " << o.report << ".html\n";
    }
    return status;
}
}  // namespace

int RunSim(int argc, char** argv, std::ostream& out, std::ostream& err) {
    SimOptions o;
    platform::AdMediation::Instance().Reset();  // each run starts with a fresh client
    // Set before parsing, so that --data-dir can replace it.
    o.shared.app.dataDir = DefaultSimDataDir();
    if (int r = ParseOptions(argc, argv, o, out, err); r >= 0) return r;
    if (o.shared.printPaths) {
        const GameAppOptions& app = o.shared.app;
        out << "content: "
            << (app.contentDir.empty() ? GameApp::ShippedContentDir() : app.contentDir).string()
            << "\n";
        return 0;
    }
    // A script cannot be pending here, since ParseOptions refuses it together with autoplay.
    if (o.autoplay) return RunAutoplay(o, out, err);
    std::string error;
    std::vector<ScriptCommand> script;
    if (!o.shared.script.empty()) {
        std::ifstream in(o.shared.script);
        if (!in) {
            err << "orbit-sim: cannot read script " << o.shared.script << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        // The whole script is parsed before the GameApp is built, so a bad line ends the run
        // before any game or store is opened.
        if (!ParseScript(ss.str(), o.shared.script, script, error)) {
            err << "orbit-sim: " << error << "\n";
            return 2;
        }
    }

    GameApp app(o.shared.app);
    // Stays alive until the function returns, so a save made during Quit is journalled too.
    std::unique_ptr<SaveJournal> journal;
    if (!o.saveJournal.empty()) journal = std::make_unique<SaveJournal>(app.store(), o.saveJournal);
    platform::AdMediation::Instance().LoadSettings(app.dataDir());
    engine::Engine& eng = app.engine();
    if (o.trace) {
        // The observer is process-wide but captures out and eng by reference, so it must be
        // cleared before this function returns.
        Orrinth::Core::SetRaiseObserver([&](std::string_view name, const std::string& args) {
            out << "frame " << eng.time.frameCount << " " << name << (args.empty() ? "" : " ")
                << args << "\n";
        });
        // Lets the trace show an object argument as its scene path rather than a bare address.
        Orrinth::Core::SetPointerNamer([&](const void* p) { return DescribeObject(eng, p); });
    }
    // Installed with or without tracing, because scripts name objects by path in event arguments.
    // It must be in place before the first command runs.
    Orrinth::Manager::SetPointerResolver([&](std::string_view type, std::string_view path) {
        return ResolveObject(eng, type, path);
    });

    ScriptPlayer player(eng, std::move(script), o.shared.script, "orbit-sim", err);
    // Frame 0 is time 0, so commands at 0 act before the first step. 600 frames at 1/60 end with a
    // call at about 9.98 s, so a command at 10 does not run and is counted in the message below.
    for (long long frame = 0; frame < o.shared.frames; ++frame) {
        player.BeforeFrame(static_cast<double>(frame) * o.dt, o.dt);
        app.Frame(static_cast<float>(o.dt));
    }
    // Comes before the hooks are cleared, so events raised while quitting are still traced.
    app.Quit();
    Orrinth::Core::SetRaiseObserver({});
    Orrinth::Core::SetPointerNamer({});
    Orrinth::Manager::SetPointerResolver({});
    // Only a notice: commands left over do not change the exit status.
    if (player.remaining() > 0)
        err << "orbit-sim: the run ended before " << player.remaining()
            << " script line(s) (first at " << o.shared.script << ":" << player.nextLine() << ")\n";
    // Printed after Quit, so the dump includes whatever quitting stored.
    if (o.dumpPrefs) out << app.DumpPrefs() << "\n";
    if (o.dumpScene) DumpScene(app.engine(), out);
    out << "sim: " << o.shared.frames << " frames, " << eng.time.time << " s game time, state "
        << ToString(GameAssets::Instance().gameState.state) << ", scene " << eng.activeScene()
        << " (" << eng.activeSceneName() << "), data " << app.dataDir().string() << "\n";
    return player.status();
}
