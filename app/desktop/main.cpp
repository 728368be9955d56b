// The desktop front-end behind `./x play`: a portrait window with an OpenGL ES 3.0 context
// (EGL), the mouse as the player's one finger, the real clock driving the game's frames.
// `orbit-garage --help` lists the options.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "app/desktop/DemoScene.h"
#include "app/runner/GameApp.h"
#include "app/runner/GameOptions.h"
#include "app/runner/ProgramVersion.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/InstallPaths.h"
#include "engine/Log.h"
#include "platform/AdMediation.h"
#include "platform/MemoryPrefsStore.h"
#include "render/audio/AudioBackend.h"
#include "render/gl/ProgramCache.h"
#include "render/gl/Renderer.h"
#include "render/text/GlyphAtlas.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

struct Options {
    int width = 540, height = 960;
    std::string screenshot;
    bool demo = false;
    bool vsync = true;
    double fixedDt = 0;  // > 0: every frame advances the game by this much (pictures to compare)
    double measureFrom = 0;  // frame times count from this many seconds of play on
    GameOptions shared{-1};
};

// -1 parsed, 0 help or version shown, 2 bad options (message printed).
int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli("Orbit Garage in a portrait window; the mouse is the player's finger.",
                 "orbit-garage");
    o.shared.AddTo(cli, ProgramVersion::Line("orbit-garage"));
    cli.footer("keys: F11 full screen on or off, Esc opens or closes the settings");
    cli.add_option_function<std::string>(
           "--size",
           [&o](const std::string& v) {
               int w = 0, h = 0;
               char x = 0, extra = 0;
               if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' ||
                   w < 16 || h < 16 || w > 8192 || h > 8192)
                   throw CLI::ValidationError("--size",
                                              "wants WxH between 16 and 8192, got '" + v + "'");
               o.width = w, o.height = h;
           },
           "window size (default 540x960)")
        ->type_name("WxH");
    cli.add_option("--screenshot", o.screenshot, "write the last frame as PNG")
        ->type_name("FILE")
        ->check(GameOptions::Path());
    cli.add_flag("--demo", o.demo, "show the renderer's demo scene instead of the game");
    cli.add_flag_callback(
        "--no-vsync", [&o] { o.vsync = false; },
        "present frames as soon as they are drawn (measurements)");
    cli.add_option("--measure-from", o.measureFrom,
                   "count frame times only from S seconds of play on (a screen's animation)")
        ->type_name("S")
        ->check(CLI::Range(0.0, 3600.0));
    cli.add_option(
           "--fixed-dt", o.fixedDt,
           "advance every frame by S seconds instead of the clock (pictures that repeat exactly)")
        ->type_name("S")
        ->check(CLI::Range(0.0, 1.0));
    return GameOptions::Parse(cli, argc, argv, std::cout, std::cerr);
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Window {
    GLFWwindow* handle = nullptr;
    engine::Engine* engine = nullptr;
    GameApp* app = nullptr;
    bool paused = false;       // the window lost focus: no frames run until it is back
    bool settingsKey = false;  // Esc was pressed: taps the settings button before the next frame
    int windowed[4] = {0, 0, 0, 0};  // position and size to return to from full screen
};

std::string IconPath(std::string* tried = nullptr) {
    std::vector<std::filesystem::path> paths;
#ifdef ORBIT_ICON_PNG
    const std::filesystem::path found =
        engine::InstallPaths::Find("orbit-garage.png", ORBIT_ICON_PNG, paths);
#else
    const std::filesystem::path found = engine::InstallPaths::Find("orbit-garage.png", {}, paths);
#endif
    if (tried) *tried = engine::InstallPaths::Join(paths);
    return found.string();
}

void PrintPaths() {
    std::string fontTried;
    const std::string font = render::GlyphAtlas::SubsetFontPath(fontTried);
    std::cout << "content: " << GameApp::ShippedContentDir().string() << "\n"
              << "font: " << (font.empty() ? "(missing; tried " + fontTried + ")" : font) << "\n"
              << "full font: " << render::GlyphAtlas::FullFontPath() << "\n"
              << "icon: " << IconPath() << "\n";
}

// The game's icon on the window (taskbars and window lists); without the file, none.
void SetWindowIcon(GLFWwindow* w) {
    std::string tried;
    const std::string path = IconPath(&tried);
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        path.empty() ? nullptr : stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        engine::Log::Info("window icon not found (tried " + tried + "); the window has none");
        return;
    }
    GLFWimage image{width, height, pixels};
    glfwSetWindowIcon(w, 1, &image);
    stbi_image_free(pixels);
}

// F11: the window fills its monitor, and back to where and how large it was.
void ToggleFullScreen(Window& win) {
    if (glfwGetWindowMonitor(win.handle)) {
        glfwSetWindowMonitor(win.handle, nullptr, win.windowed[0], win.windowed[1], win.windowed[2],
                             win.windowed[3], 0);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return;
    glfwGetWindowPos(win.handle, &win.windowed[0], &win.windowed[1]);
    glfwGetWindowSize(win.handle, &win.windowed[2], &win.windowed[3]);
    glfwSetWindowMonitor(win.handle, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

void OnKey(GLFWwindow* w, int key, int, int action, int) {
    auto* win = static_cast<Window*>(glfwGetWindowUserPointer(w));
    if (!win || action != GLFW_PRESS) return;
    if (key == GLFW_KEY_F11) ToggleFullScreen(*win);
    if (key == GLFW_KEY_ESCAPE) win->settingsKey = true;
}

// A button the player can see: active, and no canvas above it switched off (a closed popup
// keeps its objects active with its canvas off).
bool Shown(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const engine::Transform* t = go->transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>();
            canvas && !canvas->enabled())
            return false;
    return true;
}

// Esc taps the settings popup's close button when it is open, else the cog when it is shown
// (a cog the game holds back says why, as a tap would); elsewhere it does nothing.
void TapSettings(engine::Engine& eng) {
    for (const char* path : {"UI/Screens/Ingame/Settings/Popup/Panel/CloseButton",
                             "UI/Screens/Ingame/Settings/OpenButton"}) {
        engine::GameObject* go = eng.Find(path);
        if (!Shown(go)) continue;
        if (auto* button = go->GetComponent<engine::Button>()) {
            button->Tap();
            return;
        }
    }
}

void OnFocus(GLFWwindow* w, int focused) {
    auto* win = static_cast<Window*>(glfwGetWindowUserPointer(w));
    // Losing focus pauses the game and flushes the save store.
    if (!win || win->paused == !focused) return;
    win->paused = !focused;
    if (win->app) win->app->Pause(win->paused);
}

bool WritePng(const std::string& path, int w, int h, std::vector<uint8_t> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int r = ParseOptions(argc, argv, o); r >= 0) return r;
    if (o.shared.printPaths) {
        PrintPaths();
        return 0;
    }

    std::vector<ScriptCommand> script;
    if (!o.shared.script.empty()) {
        std::ifstream in(o.shared.script);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (!in) {
            std::cerr << "orbit-garage: cannot read script " << o.shared.script << "\n";
            return 2;
        }
        if (!ParseScript(ss.str(), o.shared.script, script, error)) {
            std::cerr << "orbit-garage: " << error << "\n";
            return 2;
        }
    }

    glfwSetErrorCallback([](int, const char*) {});
    if (!glfwInit()) {
        std::cerr << "orbit-garage: no display to open a window on; play in a browser with "
                     "`./x web` or headless with `./x sim`\n";
        return 1;
    }
    // What the first frame needs besides the window: the renderer's atlases, the content, the
    // save and the first scene (or the demo scene), the sound device. None of it touches GL or
    // the window, so it is made on a second thread while the window and its GL context are
    // created, which is mostly the system's GL driver loading.
    struct Loaded {
        std::unique_ptr<render::Renderer> renderer;
        std::unique_ptr<GameApp> app;
        std::unique_ptr<engine::Engine> demo;
        std::unique_ptr<render::AudioBackend> audio;
    } loaded;
    std::thread loader([&loaded, &o] {
        loaded.renderer = std::make_unique<render::Renderer>();
        if (o.demo) {
            loaded.demo = std::make_unique<engine::Engine>();
            BuildDemoScene(*loaded.demo);
        } else {
            GameAppOptions appOptions = o.shared.app;
            // The loop below quits the game when the window closes; a window that cannot be
            // opened leaves the save as it was.
            appOptions.quitOnClose = false;
            // The desktop's language, as the C library reads it: LC_ALL, then LC_MESSAGES,
            // then LANG.
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
                const char* value = std::getenv(name);
                if (value && *value) {
                    appOptions.systemLocale = value;
                    break;
                }
            }
            loaded.app = std::make_unique<GameApp>(appOptions);
            platform::AdMediation::Instance().LoadSettings(loaded.app->dataDir());
        }
        // No sound device (a virtual display, a server): one log line and silent play.
        loaded.audio = std::make_unique<render::AudioBackend>();
    });
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    Window win;
    win.handle = glfwCreateWindow(o.width, o.height, "Orbit Garage", nullptr, nullptr);
    if (!win.handle) {
        loader.join();
        glfwTerminate();
        std::cerr << "orbit-garage: no display with OpenGL ES 3.0 to open a window on; play in a "
                     "browser with `./x web` or headless with `./x sim`\n";
        return 1;
    }
    glfwMakeContextCurrent(win.handle);
    glfwSwapInterval(o.vsync ? 1 : 0);
    glfwSetWindowUserPointer(win.handle, &win);
    glfwSetWindowFocusCallback(win.handle, OnFocus);
    glfwSetKeyCallback(win.handle, OnKey);
    SetWindowIcon(win.handle);

    loader.join();
    std::unique_ptr<render::Renderer> renderer = std::move(loaded.renderer);
    if (loaded.app && !o.shared.app.memoryStore) {
        // The driver's linked programs are kept beside the save, for this driver only.
        std::string driver;
        for (GLenum what : {GL_VERSION, GL_RENDERER, GL_VENDOR}) {
            const char* text = reinterpret_cast<const char*>(glGetString(what));
            driver += std::string(text ? text : "?") + "\n";
        }
        render::ProgramCache::Instance().Open(loaded.app->dataDir() / "shader-cache", driver);
    }
    renderer->Init();
    std::unique_ptr<GameApp> app = std::move(loaded.app);
    std::unique_ptr<engine::Engine> demo = std::move(loaded.demo);
    win.app = app.get();
    win.engine = app ? &app->engine() : demo.get();
    engine::Engine& eng = *win.engine;
    std::unique_ptr<render::AudioBackend> audio = std::move(loaded.audio);
    // A desktop cannot vibrate: each vibration the game asks for becomes a debug line.
    engine::Haptics::SetHandler([](engine::HapticKind kind) {
        static const char* const kNames[] = {"Single", "Light", "Warning", "ButtonClick", "Heavy"};
        const int k = static_cast<int>(kind);
        std::fprintf(stderr, "[debug] vibration: %s\n", k >= 0 && k < 5 ? kNames[k] : "Single");
    });
    std::optional<ScriptPlayer> player;
    if (!o.shared.script.empty())
        player.emplace(eng, std::move(script), o.shared.script, "orbit-garage", std::cerr);

    std::vector<double> frameMs;
    double drawMs = 0, swapMs = 0;
    double firstFrameMs = -1, runTime = 0;
    Clock::time_point last = Clock::now();
    std::vector<uint8_t> lastPixels;
    int fbw = 0, fbh = 0;
    for (long long frame = 0;
         !glfwWindowShouldClose(win.handle) && (o.shared.frames < 0 || frame < o.shared.frames) &&
         (o.shared.seconds < 0 || runTime < o.shared.seconds);
         ++frame) {
        glfwPollEvents();
        glfwGetFramebufferSize(win.handle, &fbw, &fbh);
        if (fbw <= 0 || fbh <= 0 || (win.paused && !player)) {  // minimised or unfocused: wait
            glfwWaitEventsTimeout(0.1);
            last = Clock::now();
            continue;
        }
        eng.input.SetScreenSize(fbw, fbh);
        renderer->Resize(fbw, fbh);
        if (win.settingsKey) {
            win.settingsKey = false;
            if (app) TapSettings(eng);
        }
        if (!player) {
            int ww = 1, wh = 1;
            glfwGetWindowSize(win.handle, &ww, &wh);
            double cx = 0, cy = 0;
            glfwGetCursorPos(win.handle, &cx, &cy);
            const float sx = static_cast<float>(fbw) / static_cast<float>(std::max(ww, 1));
            const float sy = static_cast<float>(fbh) / static_cast<float>(std::max(wh, 1));
            const bool pressed =
                glfwGetMouseButton(win.handle, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
            eng.input.Feed(pressed, {static_cast<float>(cx) * sx,
                                     static_cast<float>(fbh) - static_cast<float>(cy) * sy});
        }
        const Clock::time_point now = Clock::now();
        float dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
        last = now;
        if (frame == 0) dt = 1.f / 60;
        if (o.fixedDt > 0) dt = static_cast<float>(o.fixedDt);
        if (player) player->BeforeFrame(runTime, 1.0 / 60);
        runTime += static_cast<double>(dt);
        auto draw = [&] {
            const Clock::time_point d0 = Clock::now();
            renderer->Draw(eng);
            drawMs += Ms(Clock::now() - d0);
        };
        if (app)
            app->Frame(dt, draw);
        else
            eng.Frame(dt, draw);
        audio->Sync(eng);
        const bool lastFrame = o.shared.frames >= 0 && frame + 1 == o.shared.frames;
        if (!o.screenshot.empty() && lastFrame) lastPixels = renderer->ReadPixels();
        const Clock::time_point swap0 = Clock::now();
        glfwSwapBuffers(win.handle);
        const Clock::time_point presented = Clock::now();
        swapMs += Ms(presented - swap0);
        // Without a working vsync (a virtual display), frames keep to the game's target rate so
        // game time and real time agree.
        if (engine::Application::targetFrameRate > 0) {
            const auto budget =
                std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate);
            const auto spent = presented - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
        if (firstFrameMs < 0)
            firstFrameMs = Ms(presented - kProcessStart);
        else if (runTime >= o.measureFrom)
            frameMs.push_back(Ms(presented - now));
    }
    if (!o.screenshot.empty()) {
        if (lastPixels.empty()) lastPixels = renderer->ReadPixels();
        if (!WritePng(o.screenshot, renderer->width(), renderer->height(), lastPixels)) {
            engine::Log::Error("screenshot " + o.screenshot + " could not be written");
        }
    }
    // Closing the window: OnApplicationQuit, then the store is flushed.
    if (app)
        app->Quit();
    else
        eng.Quit();
    if (player && player->remaining() > 0)
        std::cerr << "orbit-garage: the run ended before " << player->remaining()
                  << " script line(s) (first at " << o.shared.script << ":" << player->nextLine()
                  << ")\n";

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : sorted) mean += v;
    mean = sorted.empty() ? 0 : mean / static_cast<double>(sorted.size());
    const double p99 =
        sorted.empty()
            ? 0
            : sorted[std::min(
                  sorted.size() - 1,
                  static_cast<size_t>(std::ceil(static_cast<double>(sorted.size()) * 0.99)) - 1)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "orbit-garage: first frame presented %.1f ms after start\n", firstFrameMs);
    const double frames = std::max<double>(1, static_cast<double>(sorted.size()) + 1);
    std::fprintf(stderr,
                 "orbit-garage: frame time mean %.2f ms, p99 %.2f ms over %zu frames at %dx%d "
                 "(draw %.2f ms, present %.2f ms per frame)\n",
                 mean, p99, sorted.size(), fbw, fbh, drawMs / frames, swapMs / frames);
    std::fprintf(
        stderr, "orbit-garage: last frame drew %zu glyphs (%zu missing from the font), %d meshes\n",
        renderer->lastGlyphCount(), renderer->lastFallbackGlyphs(), renderer->lastMeshDraws());
    std::fprintf(stderr, "orbit-garage: peak memory %.1f MB\n",
                 static_cast<double>(usage.ru_maxrss) / 1024.0);

    renderer.reset();
    app.reset();
    demo.reset();
    glfwDestroyWindow(win.handle);
    glfwTerminate();
    return player ? player->status() : 0;
}
