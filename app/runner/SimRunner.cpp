#include "app/runner/SimRunner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <cxxabi.h>
#include <typeinfo>
#include <vector>

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "app/runner/Autoplay.h"
#include "app/runner/BalanceReport.h"
#include "app/runner/GameApp.h"
#include "game/garage/TutorialManager.h"
#include "app/runner/ObjectPoint.h"
#include "app/runner/OptionValue.h"
#include "app/runner/ProgramVersion.h"
#include "app/runner/SaveJournal.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/Log.h"
#include "game/content/GameAssets.h"
#include "game/core/EventNames.h"
#include "game/core/RaiseTrace.h"
#include "platform/AdMediation.h"
#include "platform/MemoryPrefsStore.h"

namespace {

const char* kUsage =
    "usage: orbit-sim [options]\n"
    "  --frames N             run N frames (default 600)\n"
    "  --seconds S            run S seconds of game time instead\n"
    "  --dt SECONDS           frame time (default 1/60)\n"
    "  --seed N               random seed (default 1)\n"
    "  --data-dir DIR         save store and logs (default: the sim's own data directory)\n"
    "  --remote-config FILE   remote configuration JSON\n"
    "  --content DIR          read the content JSON files from DIR (a tuned copy of game/content/data)\n"
    "  --trace-events         print every raised event: frame, name, arguments\n"
    "  --script FILE          run a touch and event script\n"
    "  --pref KEY=TYPE:VALUE  write a save entry before boot (int, float, string; repeatable)\n"
    "  --dump-prefs           print every save entry as JSON at exit\n"
    "  --dump-scene           print the scene tree at exit (active flag, world position, components)\n"
    "  --save-journal FILE    after each save that succeeded, append its number and the stored entries (fsynced)\n"
    "  --ads-key KEY          ad-mediation application key (else settings.json \"ads\".appKey; none: no ads)\n"
    "  --ads-fill SHARE       share of ad loads that fill, 0..1 (default 1)\n"
    "  --ads-load-delay S     seconds until an ad is ready, again after each show (default 2)\n"
    "  --ads-duration S       countdown of the placeholder ad (default 5)\n"
    "  --ads-auto MODE        finish|skip|fail|off: what a shown ad does without a tap (default off)\n"
    "  --autoplay             let the bot play (touches only) until --flights flights are done; without\n"
    "                         --data-dir it starts from a fresh in-memory save, without ads options it\n"
    "                         uses a local ads key with --ads-auto finish\n"
    "  --flights N            flights to play with --autoplay (default 10)\n"
    "  --balance SEEDS        autoplay SEEDS fresh games (seeds --seed, --seed+1, ...) and print the\n"
    "                         balance table (planet by flight 10/50/100, first flight on planets 1-3)\n"
    "  --report FILE          with --autoplay/--balance: write FILE.csv and FILE.html (plots)\n"
    "  --quiet                with --autoplay/--balance: no line per flight, only the summary\n"
    "  --print-paths          print where the shipped content is read from, then exit\n"
    "  --version              print the version, then exit\n";

struct SimOptions {
    long long frames = 600;
    double seconds = -1;
    double dt = 1.0 / 60;
    GameAppOptions app;
    bool trace = false;
    bool dumpPrefs = false;
    bool dumpScene = false;
    std::string scriptPath;
    bool autoplay = false;
    bool adsGiven = false;
    std::vector<std::pair<std::string, std::string>> adsOptions;  // replayed for every autoplayed game
    bool dataDirGiven = false;
    bool quiet = false;
    long long flights = 10;
    long long balanceSeeds = 0;
    std::string report;
    std::string saveJournal;
    bool version = false;
    bool printPaths = false;
};

bool ParseOptions(int argc, char** argv, SimOptions& o, std::string& error) {
    auto value = [&](int& i, std::string& v) {
        if (i + 1 >= argc) return error = std::string(argv[i]) + " needs a value", false;
        v = argv[++i];
        return true;
    };
    auto whole = [&](int& i, long long& v, long long min, long long max) {
        std::string s;
        return value(i, s) && OptionValue::Whole(argv[i - 1], s, min, max, v, error);
    };
    auto real = [&](int& i, double& v, double min, double max) {
        std::string s;
        return value(i, s) && OptionValue::Real(argv[i - 1], s, min, max, v, error);
    };
    auto path = [&](int& i, std::string& v) {
        std::string s;
        return value(i, s) && OptionValue::Path(argv[i - 1], s, v, error);
    };
    auto text = value;
    constexpr long long kMaxFrames = 1000000000LL;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], s;
        long long n = 0;
        if (a == "--frames") {
            if (!whole(i, o.frames, 0, kMaxFrames)) return false;
        } else if (a == "--seconds") {
            if (!real(i, o.seconds, 0, 1e7)) return false;
        } else if (a == "--dt") {
            if (!real(i, o.dt, 1e-4, 1.0)) return false;
        } else if (a == "--seed") {
            if (!whole(i, n, 0, INT64_MAX)) return false;
            o.app.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!path(i, s)) return false;
            o.app.dataDir = s;
            o.dataDirGiven = true;
        } else if (a == "--remote-config") {
            if (!path(i, s)) return false;
            o.app.remoteConfig = s;
        } else if (a == "--content") {
            if (!path(i, s)) return false;
            if (!std::filesystem::is_directory(s))
                return error = "--content: '" + s + "' is not a directory", false;
            o.app.contentDir = s;
        } else if (a == "--save-journal") {
            if (!path(i, o.saveJournal)) return false;
        } else if (a == "--script") {
            if (!path(i, o.scriptPath)) return false;
        } else if (a == "--pref") {
            if (!text(i, s)) return false;
            auto eq = s.find('=');
            if (eq == std::string::npos || eq == 0)
                return error =
                           "--pref needs KEY=int:V, KEY=float:V or KEY=string:V, got '" + s + "'",
                       false;
            platform::MemoryPrefsStore probe;
            if (!GameApp::WritePref(probe, s.substr(0, eq), s.substr(eq + 1), error)) return false;
            o.app.prefs.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--trace-events") {
            o.trace = true;
        } else if (a == "--dump-prefs") {
            o.dumpPrefs = true;
        } else if (a == "--dump-scene") {
            o.dumpScene = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--flights") {
            if (!whole(i, o.flights, 1, 1000000)) return false;
        } else if (a == "--balance") {
            if (!whole(i, o.balanceSeeds, 1, 100000)) return false;
            o.autoplay = true;
        } else if (a == "--report") {
            if (!path(i, o.report)) return false;
        } else if (platform::AdMediation::IsOption(a)) {
            o.adsGiven = true;
            if (i + 1 < argc) o.adsOptions.emplace_back(a, argv[i + 1]);
            if (!text(i, s) || !platform::AdMediation::Instance().ApplyOption(a, s, error)) return false;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--print-paths") {
            o.printPaths = true;
        } else if (a == "--help" || a == "-h") {
            error.clear();
            return false;
        } else {
            return error = "unknown option '" + a + "'", false;
        }
    }
    if (!o.report.empty() && !o.autoplay) return error = "--report needs --autoplay or --balance", false;
    if (o.autoplay && !o.scriptPath.empty()) return error = "--autoplay and --script do not go together", false;
    if (o.seconds >= 0) {
        const double frames = std::ceil(o.seconds / o.dt - 1e-9);
        if (frames > static_cast<double>(kMaxFrames))
            return error = "--seconds " + std::to_string(o.seconds) + " at --dt " + std::to_string(o.dt) +
                           " is more than " + std::to_string(kMaxFrames) + " frames; use a larger --dt",
                   false;
        o.frames = static_cast<long long>(frames);
    }
    return true;
}

void DumpTree(engine::GameObject* go, int depth, std::ostream& out) {
    engine::Vec3 p = go->transform()->position();
    out << std::string(depth * 2, ' ') << (go->activeSelf() ? "" : "(off) ") << go->name() << "  @(" << p.x << ", "
        << p.y << ", " << p.z << ")";
    for (const auto& c : go->components()) {
        const engine::Component& component = *c;
        const char* mangled = typeid(component).name();
        int status = 0;
        char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string type = status == 0 && plain ? plain : mangled;
        std::free(plain);
        if (type.rfind("engine::", 0) == 0) type = type.substr(8);
        out << (c->enabled() ? " +" : " -") << type;
    }
    out << "\n";
    for (engine::Transform* t : go->transform()->children()) DumpTree(t->gameObject(), depth + 1, out);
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
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
        if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
    }
    return {hwm, rss};
}

std::string FlightLine(const FlightRecord& f) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "flight %4d  planet %2d  score %7d  money %12lld  diamonds %7lld  merge %2d  rocket %d  part %2d  %6.1f s",
                  f.flight, f.planet, f.score, static_cast<long long>(f.money), static_cast<long long>(f.diamonds),
                  f.mergeLevel, f.rocket, f.bestPart, f.seconds);
    return buf;
}

// One autoplayed game from a fresh start; 0 when all flights were played, 1 when the bot got stuck.
int AutoplayOne(const SimOptions& o, uint64_t seed, SeedRun& run, std::ostream& out, std::ostream& err, bool terminal,
                long long seedIndex, long long seedCount) {
    GameAppOptions appOptions = o.app;
    appOptions.seed = seed;
    if (!o.dataDirGiven) appOptions.memoryStore = true;
    auto& ads = platform::AdMediation::Instance();
    ads.Reset();
    std::string error;
    if (!o.adsGiven) {
        // A sensible player watches the rewarded videos: a local key, and each ad plays to its end.
        ads.ApplyOption("--ads-key", "autoplay-local", error);
        ads.ApplyOption("--ads-auto", "finish", error);
    } else {
        for (const auto& [k, v] : o.adsOptions) ads.ApplyOption(k, v, error);
    }
    GameApp app(appOptions);
    std::unique_ptr<SaveJournal> journal;  // the kill test checks the bot's saves too
    if (!o.saveJournal.empty()) journal = std::make_unique<SaveJournal>(app.store(), o.saveJournal);
    if (o.dataDirGiven) ads.LoadSettings(app.dataDir());
    engine::Engine& eng = app.engine();
    Autoplay bot(eng);
    run.seed = seed;
    const auto start = std::chrono::steady_clock::now();
    const double stuckAfter = 900;  // game seconds without a finished flight
    size_t reported = 0;
    int status = 0;
    for (long long frame = 0;; ++frame) {
        const double now = frame * o.dt;
        bot.BeforeFrame(now, o.dt);
        app.Frame(static_cast<float>(o.dt));
        const auto& flights = bot.flights();
        for (; reported < flights.size(); ++reported) {
            const FlightRecord& f = flights[reported];
            if (!o.quiet) {
                if (terminal) out << "\r\033[K";
                if (seedCount > 1) out << "seed " << seed << "  ";
                out << FlightLine(f) << "\n";
            }
            if (f.flight % 100 == 0 || static_cast<long long>(f.flight) == o.flights) {
                auto [hwm, rss] = MemoryKb();
                out << (terminal ? "\r\033[K" : "") << "memory after flight " << f.flight << ": peak RSS " << hwm / 1024
                    << " MB, RSS " << rss / 1024 << " MB\n";
            }
        }
        if (terminal && frame % 30 == 0) {
            const long long done = static_cast<long long>(flights.size()) + seedIndex * o.flights;
            const long long total = o.flights * seedCount;
            const int width = 30, filled = static_cast<int>(width * done / std::max(1LL, total));
            out << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << done << "/" << total
                << " flights" << std::flush;
        }
        if (static_cast<long long>(flights.size()) >= o.flights) break;
        if (bot.SecondsSinceProgress(now) > stuckAfter) {
            err << (terminal ? "\r\033[K" : "") << "orbit-sim: autoplay (seed " << seed << ") finished no flight in "
                << stuckAfter << " s of game time after flight " << flights.size() << "; last action: " << bot.lastAction()
                << ", state " << ToString(GameAssets::Instance().gameState.state) << ", tutorial "
                << ToString(TutorialManager::CurrentState()) << "\n";
            status = 1;
            break;
        }
    }
    run.flights = bot.flights();
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (terminal) out << "\r\033[K";
    app.Quit();
    return status;
}

int RunAutoplay(const SimOptions& o, std::ostream& out, std::ostream& err) {
    const bool terminal = &out == &std::cout && isatty(STDOUT_FILENO);
    const long long seeds = std::max(1LL, o.balanceSeeds);
    std::vector<SeedRun> runs;
    int status = 0;
    double gameSeconds = 0, wall = 0;
    for (long long k = 0; k < seeds; ++k) {
        SeedRun run;
        status |= AutoplayOne(o, o.app.seed + static_cast<uint64_t>(k), run, out, err, terminal, k, seeds);
        if (!run.flights.empty()) gameSeconds += run.flights.back().gameTime;
        wall += run.wallSeconds;
        runs.push_back(std::move(run));
    }
    size_t flights = 0;
    for (const SeedRun& r : runs) flights += r.flights.size();
    auto [hwm, rss] = MemoryKb();
    char buf[300];
    std::snprintf(buf, sizeof buf,
                  "autoplay: %lld seed(s), %zu flights, %.0f s game time in %.1f s wall time: %.0fx real time; "
                  "peak RSS %ld MB, RSS %ld MB\n",
                  seeds, flights, gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0, hwm / 1024, rss / 1024);
    if (runs.size() == 1 && !runs[0].flights.empty()) {
        const FlightRecord& last = runs[0].flights.back();
        out << "autoplay: ended on planet " << last.planet << " with " << last.money << " money, " << last.diamonds
            << " diamonds, merge level " << last.mergeLevel << ", rocket " << last.rocket << "; first flight on planet 1: "
            << BalanceReport::FirstFlightOn(runs[0], 1) << "\n";
    }
    if (o.balanceSeeds > 0) out << BalanceReport::Table(runs) << BalanceReport::Ladder(runs);
    out << buf;
    if (!o.report.empty()) {
        std::string error;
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
    if (o.app.dataDir.empty()) o.app.dataDir = DefaultSimDataDir();
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        if (error.empty()) {
            out << kUsage;
            return 0;
        }
        err << "orbit-sim: " << error << "\n" << kUsage;
        return 2;
    }
    if (o.version) {
        out << ProgramVersion::Line("orbit-sim") << "\n";
        return 0;
    }
    if (o.printPaths) {
        out << "content: " << (o.app.contentDir.empty() ? GameApp::ShippedContentDir() : o.app.contentDir).string()
            << "\n";
        return 0;
    }
    if (o.autoplay) return RunAutoplay(o, out, err);
    std::vector<ScriptCommand> script;
    if (!o.scriptPath.empty()) {
        std::ifstream in(o.scriptPath);
        if (!in) {
            err << "orbit-sim: cannot read script " << o.scriptPath << "\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        if (!ParseScript(ss.str(), o.scriptPath, script, error)) {
            err << "orbit-sim: " << error << "\n";
            return 2;
        }
    }

    GameApp app(o.app);
    std::unique_ptr<SaveJournal> journal;
    if (!o.saveJournal.empty()) journal = std::make_unique<SaveJournal>(app.store(), o.saveJournal);
    platform::AdMediation::Instance().LoadSettings(app.dataDir());
    engine::Engine& eng = app.engine();
    if (o.trace) {
        Orrinth::Core::SetRaiseObserver([&](std::string_view name, const std::string& args) {
            out << "frame " << eng.time.frameCount << " " << name << (args.empty() ? "" : " ")
                << args << "\n";
        });
        Orrinth::Core::SetPointerNamer([&](const void* p) { return DescribeObject(eng, p); });
    }
    Orrinth::Manager::SetPointerResolver([&](std::string_view type, std::string_view path) {
        return ResolveObject(eng, type, path);
    });

    ScriptPlayer player(eng, std::move(script), o.scriptPath, "orbit-sim", err);
    for (long long frame = 0; frame < o.frames; ++frame) {
        player.BeforeFrame(frame * o.dt, o.dt);
        app.Frame(static_cast<float>(o.dt));
    }
    app.Quit();
    Orrinth::Core::SetRaiseObserver({});
    Orrinth::Core::SetPointerNamer({});
    Orrinth::Manager::SetPointerResolver({});
    if (player.remaining() > 0)
        err << "orbit-sim: the run ended before " << player.remaining()
            << " script line(s) (first at " << o.scriptPath << ":" << player.nextLine() << ")\n";
    if (o.dumpPrefs) out << app.DumpPrefs() << "\n";
    if (o.dumpScene) DumpScene(app.engine(), out);
    out << "sim: " << o.frames << " frames, " << eng.time.time << " s game time, state "
        << ToString(GameAssets::Instance().gameState.state) << ", scene " << eng.activeScene()
        << " (" << eng.activeSceneName() << "), data " << app.dataDir().string() << "\n";
    return player.status();
}
