#include "app/runner/SimRunner.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <cxxabi.h>
#include <typeinfo>
#include <vector>

#include "app/runner/GameApp.h"
#include "app/runner/ObjectPoint.h"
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
    "  --trace-events         print every raised event: frame, name, arguments\n"
    "  --script FILE          run a touch and event script\n"
    "  --pref KEY=TYPE:VALUE  write a save entry before boot (int, float, string; repeatable)\n"
    "  --dump-prefs           print every save entry as JSON at exit\n"
    "  --dump-scene           print the scene tree at exit (active flag, world position, components)\n"
    "  --ads-key KEY          ad-mediation application key (else settings.json \"ads\".appKey; none: no ads)\n"
    "  --ads-fill SHARE       share of ad loads that fill, 0..1 (default 1)\n"
    "  --ads-load-delay S     seconds until an ad is ready, again after each show (default 2)\n"
    "  --ads-duration S       countdown of the placeholder ad (default 5)\n"
    "  --ads-auto MODE        finish|skip|fail|off: what a shown ad does without a tap (default off)\n";

struct SimOptions {
    long long frames = 600;
    double seconds = -1;
    double dt = 1.0 / 60;
    GameAppOptions app;
    bool trace = false;
    bool dumpPrefs = false;
    bool dumpScene = false;
    std::string scriptPath;
};

bool ParseOptions(int argc, char** argv, SimOptions& o, std::string& error) {
    auto number = [&](int& i, double& v, double min) {
        if (i + 1 >= argc) return error = std::string(argv[i]) + " needs a value", false;
        char* end = nullptr;
        std::string s = argv[++i];
        v = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || v < min)
            return error = std::string(argv[i - 1]) + ": '" + s +
                           "' is not a number >= " + std::to_string(min),
                   false;
        return true;
    };
    auto text = [&](int& i, std::string& v) {
        if (i + 1 >= argc) return error = std::string(argv[i]) + " needs a value", false;
        v = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], s;
        double v = 0;
        if (a == "--frames") {
            if (!number(i, v, 0)) return false;
            o.frames = static_cast<long long>(v);
        } else if (a == "--seconds") {
            if (!number(i, o.seconds, 0)) return false;
        } else if (a == "--dt") {
            if (!number(i, o.dt, 1e-4)) return false;
        } else if (a == "--seed") {
            if (!number(i, v, 0)) return false;
            o.app.seed = static_cast<uint64_t>(v);
        } else if (a == "--data-dir") {
            if (!text(i, s)) return false;
            o.app.dataDir = s;
        } else if (a == "--remote-config") {
            if (!text(i, s)) return false;
            o.app.remoteConfig = s;
        } else if (a == "--script") {
            if (!text(i, o.scriptPath)) return false;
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
        } else if (platform::AdMediation::IsOption(a)) {
            if (!text(i, s) || !platform::AdMediation::Instance().ApplyOption(a, s, error)) return false;
        } else if (a == "--help" || a == "-h") {
            error.clear();
            return false;
        } else {
            return error = "unknown option '" + a + "'", false;
        }
    }
    if (o.seconds >= 0) o.frames = static_cast<long long>(std::ceil(o.seconds / o.dt - 1e-9));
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
