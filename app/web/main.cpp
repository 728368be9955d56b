// Orbit Garage in the browser: WebGL2 through emscripten, the page's animation frame drives one
// Frame() each, the page (web/index.html) feeds the one touch and the visibility changes.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/GameApp.h"
#include "app/runner/ObjectPoint.h"
#include "app/runner/Script.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/Canvas.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "game/content/GameAssets.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/garage/InputManager.h"
#include "game/garage/RocketPartDetector.h"
#include "platform/AdMediation.h"
#include "platform/MemoryPrefsStore.h"
#include "platform/PrefsBlob.h"
#include "platform/WebPrefsStore.h"
#include "render/audio/AudioBackend.h"
#include "render/gl/Renderer.h"

// A vibration: through the page's hook when it has one, else straight through the browser.
EM_JS(void, og_vibrate, (int ms), {
    if (window['ogVibrate']) {
        window['ogVibrate'](ms);
    } else if (navigator.vibrate) {
        navigator.vibrate(ms);
    }
});

// An imported save replaces the store GameApp opens ("orbit-garage.save"); the save in use
// becomes its previous copy, so the import can be undone by hand. 0 when stored.
// clang-format off
EM_JS(int, WriteImportedSave, (const char* blob), {
    try {
        var key = 'orbit-garage.save';
        var current = window.localStorage.getItem(key);
        if (current) window.localStorage.setItem(key + '.prev', current);
        window.localStorage.setItem(key, UTF8ToString(blob));
        return 0;
    } catch (e) {
        return 1;
    }
});
// clang-format on

// 1 when the browser draws WebGL on the CPU (its software fallback, named by the page's probe
// in window.ogGlRenderer), 0 on a GPU. ?aa=1 or ?aa=0 in the page's query decides instead.
// clang-format off
EM_JS(int, og_software_gl, (), {
    var aa = (new URLSearchParams(location.search)).get('aa');
    if (aa == '0') return 1;
    if (aa == '1') return 0;
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(String(window['ogGlRenderer'] || "")) ? 1 : 0;
});
// clang-format on

namespace {

// The page's query string carries the ad-mediation options: ?ads-key=K&ads-fill=1&ads-auto=finish.
void ApplyAdsQuery() {
    auto& ads = platform::AdMediation::Instance();
    for (const char* name : {"ads-key", "ads-fill", "ads-load-delay", "ads-duration", "ads-auto"}) {
        const std::string script =
            std::string("(new URLSearchParams(location.search)).get('") + name + "') || ''";
        const std::string value = emscripten_run_script_string(script.c_str());
        std::string error;
        if (!value.empty() && !ads.ApplyOption(std::string("--") + name, value, error))
            engine::Log::Warn(error);
    }
    ads.LoadSettings("/orbit-garage");
}

// Test presets from the query string, honoured only when the page is served from this machine
// (127.0.0.1, localhost), so a link from elsewhere can never rewrite a player's save:
//   ?pref=KEY=TYPE:VALUE (repeatable, written before boot, as the desktop's --pref)
//   ?script=TEXT (a touch script as the desktop's --script, URL-encoded; its lines are parsed as
//   script commands, nothing in it is run as code). Bad values are logged and left out.
bool ServedLocally() {
    const std::string host = emscripten_run_script_string("location.hostname || ''");
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

std::vector<std::string> QueryAll(const char* name) {
    const std::string script =
        std::string("JSON.stringify((new URLSearchParams(location.search)).getAll('") + name +
        "'))";
    const nlohmann::json list =
        nlohmann::json::parse(emscripten_run_script_string(script.c_str()), nullptr, false);
    std::vector<std::string> out;
    if (list.is_array())
        for (const auto& v : list)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

void ApplyPresetQuery(GameAppOptions& options, std::vector<ScriptCommand>& script,
                      bool& hasScript) {
    const std::vector<std::string> prefs = QueryAll("pref");
    const std::vector<std::string> scripts = QueryAll("script");
    if (prefs.empty() && scripts.empty()) return;
    if (!ServedLocally()) {
        engine::Log::Warn(
            "the page's pref and script options work only when it is served from 127.0.0.1 or "
            "localhost; they are ignored");
        return;
    }
    for (const std::string& p : prefs) {
        const auto eq = p.find('=');
        std::string error =
            "pref needs KEY=int:V, KEY=float:V or KEY=string:V, got '" + p + "'; it is ignored";
        platform::MemoryPrefsStore probe;
        if (eq == std::string::npos || eq == 0 ||
            !GameApp::WritePref(probe, p.substr(0, eq), p.substr(eq + 1), error)) {
            engine::Log::Warn(error);
            continue;
        }
        options.prefs.emplace_back(p.substr(0, eq), p.substr(eq + 1));
    }
    if (scripts.size() > 1)
        engine::Log::Warn("the page takes one script; only the first is played");
    if (!scripts.empty()) {
        std::string error;
        if (ParseScript(scripts.front(), "?script", script, error))
            hasScript = true;
        else
            engine::Log::Warn(error + "; no script is played");
    }
}

struct WebGame {
    std::unique_ptr<GameApp> app;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::AudioBackend> audio;
    std::optional<ScriptPlayer> player;  // a ?script= run: it alone touches the screen
    double runTime = 0;                  // seconds of play, the script's clock
    double lastMs = 0;
    bool paused = false;
    bool frozen = false;  // an imported save waits for the reload: no more frames, no saves
    long long garageShownAt = -1;  // the frame the garage first showed
};

WebGame* g_game = nullptr;

// Notices of the save store (storage unreadable, backup refused) wait here until the garage is
// on screen, then show through the game's own message label (the page's toast shows them at once).
std::vector<std::string> g_storageNotices;

void DeliverStorageNotices(engine::Engine& eng) {
    if (g_storageNotices.empty() || eng.time.frameCount < 90 ||
        GameAssets::Instance().gameState.state != Orrinth::Manager::GameState::Ingame)
        return;
    for (const std::string& text : g_storageNotices)
        Orrinth::Manager::EventManager::OnMessageSent.Raise(text, engine::Vec2(0, 500), 4.f);
    g_storageNotices.clear();
}

void Frame() {
    WebGame& g = *g_game;
    int w = 1, h = 1;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    engine::Engine& eng = g.app->engine();
    eng.input.SetScreenSize(w, h);
    g.renderer->Resize(w, h);
    const double now = emscripten_get_now();
    float dt = g.lastMs > 0 ? static_cast<float>((now - g.lastMs) / 1000.0) : 1.f / 60;
    g.lastMs = now;
    if (g.paused || g.frozen) return;
    if (g.player) g.player->BeforeFrame(g.runTime, static_cast<double>(dt));
    g.runTime += static_cast<double>(dt);
    g.app->Frame(dt, [&] { g.renderer->Draw(eng); });
    g.audio->Sync(eng);
    // The sound device opens with the first touch (og_audio_unlock). Until then the cues are
    // made one a frame from just after the garage shows, the clips already playing first, so
    // the first sound a player triggers finds its cue made.
    if (g.garageShownAt < 0 &&
        GameAssets::Instance().gameState.state == Orrinth::Manager::GameState::Ingame)
        g.garageShownAt = eng.time.frameCount;
    if (!g.audio->hasDevice() && g.garageShownAt >= 0 && eng.time.frameCount >= g.garageShownAt + 2)
        g.audio->PrepareNext(eng);
    DeliverStorageNotices(eng);
}

int HapticMs(engine::HapticKind kind) {
    switch (kind) {
        case engine::HapticKind::Light:
            return 10;
        case engine::HapticKind::ButtonClick:
            return 15;
        case engine::HapticKind::Warning:
            return 40;
        case engine::HapticKind::Heavy:
            return 60;
        default:
            return 25;
    }
}

}  // namespace

extern "C" {

/// The page's one touch: pressed or not, canvas pixels with the origin at the bottom left.
EMSCRIPTEN_KEEPALIVE void og_pointer(int pressed, float x, float y) {
    if (g_game && !g_game->player) g_game->app->engine().input.Feed(pressed != 0, {x, y});
}

/// The share of the canvas's resolution the 3D scene draws at (0.5..1; the UI stays at full):
/// the page lowers it while frames run long and raises it back when there is room.
EMSCRIPTEN_KEEPALIVE void og_render_scale(float scale) {
    if (g_game && g_game->renderer) g_game->renderer->SetSceneScale(scale);
}

/// The page was hidden (1) or shown again (0): pause the game and flush the save.
EMSCRIPTEN_KEEPALIVE void og_pause(int hidden) {
    if (!g_game || g_game->frozen) return;
    const bool pause = hidden != 0;
    if (pause == g_game->paused) return;
    g_game->paused = pause;
    g_game->app->Pause(pause);
    g_game->audio->SetMasterMute(pause);
    g_game->lastMs = 0;  // no catch-up frame after a long pause
}

/// A touch: browsers only let sound start inside one. Opens the sound device the first time
/// (its audio context made inside the touch may run at once) and resumes the audio context;
/// 1 once it runs (or when there is no sound at all, so the page stops asking), 0 while it is
/// held. A later interruption tells the page (window.ogAudioInterrupted) to try again.
EMSCRIPTEN_KEEPALIVE int og_audio_unlock() {
    if (!g_game || !g_game->audio) return 0;
    if (!g_game->audio->OpenDevice()) return 1;
    return EM_ASM_INT({
        try {
            if (typeof AL == 'undefined' || !AL.currentCtx || !AL.currentCtx.audioCtx) return 1;
            var ctx = AL.currentCtx.audioCtx;
            if (!ctx.ogWatched) {
                ctx.ogWatched = true;
                ctx.addEventListener(
                    'statechange', function() {
                        if (ctx.state != 'running' && window['ogAudioInterrupted'])
                            window['ogAudioInterrupted']();
                    });
            }
            if (ctx.state != 'running') ctx.resume();
            return ctx.state == 'running' ? 1 : 0;
        } catch (e) {
            return 1;
        }
    });
}

/// The save as one checksummed blob (flushed first), for the player to keep or move.
EMSCRIPTEN_KEEPALIVE const char* og_save_export() {
    static std::string text;
    using GameData::Scripts::Managers::SaveManager;
    if (!g_game) return "";
    SaveManager::Store().Save();
    text = platform::PrefsBlob::Encode(SaveManager::Store().Entries());
    return text.c_str();
}

/// Takes a save blob the player brought back. It is only data: it is checked with the same
/// decoder the store uses and refused whole when damaged; a good one replaces the stored save
/// (the old one stays as the previous copy) and the game stops until the page reloads.
/// Answers {"ok":bool,"message":"..."} with a message for the player.
EMSCRIPTEN_KEEPALIVE const char* og_save_import(const char* blob) {
    static std::string text;
    nlohmann::json out;
    std::vector<platform::PrefEntry> entries;
    std::string error;
    const std::string code = blob ? blob : "";
    if (!g_game) {
        out = {{"ok", false}, {"message", Strings::Get("save.import_not_ready")}};
    } else if (code.empty()) {
        out = {{"ok", false}, {"message", Strings::Get("save.import_empty")}};
    } else if (!platform::PrefsBlob::Decode(code, entries, error)) {
        engine::Log::Warn("save import: refused a damaged save (" + error +
                          "); nothing was changed");
        out = {{"ok", false}, {"message", Strings::Get("save.import_damaged")}};
    } else {
        using GameData::Scripts::Managers::SaveManager;
        SaveManager::Store().Save();
        const int failed = WriteImportedSave(code.c_str());
        if (failed) {
            out = {{"ok", false}, {"message", Strings::Get("save.import_no_space")}};
        } else {
            g_game->frozen = true;
            out = {{"ok", true}, {"message", Strings::Get("save.import_done")}};
        }
    }
    text = out.dump();
    return text.c_str();
}

/// A read-only look at the game for the page and the browser test: state, language, money, a few
/// save keys and, while a ?script= plays, its clock and the commands left.
EMSCRIPTEN_KEEPALIVE const char* og_state_json() {
    static std::string text;
    using GameData::Scripts::Managers::SaveManager;
    nlohmann::json s;
    s["state"] = ToString(GameAssets::Instance().gameState.state);
    s["frame"] = g_game ? g_game->app->engine().time.frameCount : 0;
    s["scene"] = g_game ? g_game->app->engine().activeScene() : -1;
    s["language"] = Strings::Language();  // the page's own texts follow it
    for (const char* key : {"LevelIndex", "lift_off_success", "LiftOff", "currentPlanet",
                            "targetPlanet", "MergeLevel", "TutorialState", "add_part_index",
                            "Center", "BottomLeft", "BottomRight", "SlotType0", "SlotLevel0"})
        s["prefs"][key] =
            SaveManager::Store().HasKey(key) ? SaveManager::Store().GetInt(key, 0) : -1;
    for (int i = 0; i < 12; ++i) {
        const std::string key = "SlotType" + std::to_string(i);
        s["desk"].push_back(SaveManager::Store().GetInt(key, 0));
    }
    if (auto* m = InstanceManager::Managers::instance;
        m && m->inputManager && m->inputManager->rocketPartDetector) {
        const engine::Vec3 o = m->inputManager->rocketPartDetector->rayDetectOffset;
        s["heldOffset"] = {o.x, o.y};
    }
    for (const char* key : {"totalCurrency", "totalDiamond"})
        s["prefs"][key] = SaveManager::Store().GetString(key, "");
    if (g_game && g_game->player) {
        s["script"]["time"] = g_game->runTime;
        s["script"]["left"] = g_game->player->remaining();
        s["script"]["status"] = g_game->player->status();
    }
    text = s.dump();
    return text.c_str();
}

/// The settings popup, for the page's save-backup button under it: {"open":false}, or, once it
/// is fully open, {"open":true,"bottom":y,"height":h} with the panel's lower edge in canvas
/// pixels (origin at the bottom left). Read-only.
EMSCRIPTEN_KEEPALIVE const char* og_settings_json() {
    static std::string text;
    nlohmann::json out;
    out["open"] = false;
    engine::GameObject* popup =
        g_game ? g_game->app->engine().Find("UI/Screens/Ingame/Settings/Popup") : nullptr;
    engine::GameObject* panel =
        g_game ? g_game->app->engine().Find("UI/Screens/Ingame/Settings/Popup/Panel") : nullptr;
    auto* canvas = popup ? popup->GetComponent<engine::Canvas>() : nullptr;
    auto* rect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    if (canvas && rect && popup->activeInHierarchy() && canvas->enabled() &&
        panel->transform()->localScale().x > 0.99f) {
        const engine::Rect r = rect->ScreenRect();
        out["open"] = true;
        out["bottom"] = r.y;
        out["height"] = g_game->app->engine().input.screenHeight;
    }
    text = out.dump();
    return text.c_str();
}

/// Where a named scene object shows on the canvas (pixels, origin at the bottom left), the way
/// the headless runner's tap-object aims; {"ok":false} when it is not on screen. Read-only.
EMSCRIPTEN_KEEPALIVE const char* og_point_json(const char* path) {
    static std::string text;
    nlohmann::json out;
    engine::Vec2 p{0, 0};
    std::string error;
    const bool ok = g_game && ObjectScreenPoint(g_game->app->engine(), path, p, error);
    out["ok"] = ok;
    if (ok) {
        out["x"] = p.x;
        out["y"] = p.y;
        out["height"] = g_game->app->engine().input.screenHeight;
    } else {
        out["error"] = error;
    }
    text = out.dump();
    return text.c_str();
}

}  // extern "C"

int main() {
    // An opaque canvas whose drawing buffer is handed to the page's compositor each frame, not
    // copied (screenshots come from the page). A GPU multisamples it (on a phone's tiled GPU
    // that is nearly free); a browser drawing on the CPU pays for every sample of every layer,
    // a third of its frame, so there the edges of the scene stay plain.
    const bool software = og_software_gl() != 0;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.antialias = !software;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = false;
    attrs.preserveDrawingBuffer = false;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    if (ctx <= 0) {
        engine::Log::Error("WebGL2 is not available; the game cannot draw");
        EM_ASM({
            if (Module['onAbort']) Module['onAbort']('webgl2');
        });
        return 1;
    }
    emscripten_webgl_make_context_current(ctx);

    platform::WebPrefsStore::SetWarningCallback([](const std::string& id) {
        const std::string& text = Strings::Get(id);
        EM_ASM(
            {
                if (window['ogToast']) window['ogToast'](UTF8ToString($0));
            },
            text.c_str());
        g_storageNotices.push_back(text);
    });
    engine::Haptics::SetHandler([](engine::HapticKind kind) { og_vibrate(HapticMs(kind)); });

    static WebGame game;
    g_game = &game;
    GameAppOptions options;
    options.dataDir = "/orbit-garage";
    options.seed = static_cast<uint64_t>(emscripten_get_now());
    // The browser's language ("en-GB", "zh-CN") until the player picks one in the settings.
    if (const char* language = emscripten_run_script_string(
            "String((navigator.languages && navigator.languages[0]) || navigator.language || '')"))
        options.systemLocale = language;
    game.renderer = std::make_unique<render::Renderer>();
    game.renderer->Init();
    if (software) {
        game.renderer->SetSceneSamples(0);
        engine::Log::Info("renderer: the browser draws on the CPU; no multisampling");
    }
    std::vector<ScriptCommand> script;
    bool hasScript = false;
    ApplyPresetQuery(options, script, hasScript);
    game.app = std::make_unique<GameApp>(options);
    ApplyAdsQuery();
    if (hasScript)
        game.player.emplace(game.app->engine(), std::move(script), "?script", "orbit-garage",
                            [](const std::string& line) { std::fputs(line.c_str(), stderr); });
    // No audio context before the first touch: the browser would hold it anyway.
    game.audio = std::make_unique<render::AudioBackend>(render::AudioBackend::DeviceStart::Later);
    EM_ASM({
        // Macro arguments split at commas outside parentheses: one statement per property.
        // The names the page reads are quoted, so the script's minifier keeps them.
        var game = {};
        window['ogGame'] = game;
        game['state'] = function() {
            return JSON.parse(UTF8ToString(Module['_og_state_json']()));
        };
        game['point'] = function(path) {
            var n = lengthBytesUTF8(path) + 1;
            var p = _malloc(n);
            stringToUTF8(path, p, n);
            var r = JSON.parse(UTF8ToString(Module['_og_point_json'](p)));
            _free(p);
            return r;
        };
        game['settings'] = function() {
            return JSON.parse(UTF8ToString(Module['_og_settings_json']()));
        };
        game['exportSave'] = function() {
            return UTF8ToString(Module['_og_save_export']());
        };
        game['importSave'] = function(code) {
            var n = lengthBytesUTF8(code) + 1;
            var p = _malloc(n);
            stringToUTF8(code, p, n);
            var r = JSON.parse(UTF8ToString(Module['_og_save_import'](p)));
            _free(p);
            return r;
        };
        game['audio'] = function() {
            return (typeof AL != 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx)
                       ? AL.currentCtx.audioCtx.state
                       : 'none';
        };
        if (Module['onGameReady']) Module['onGameReady']();
    });
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
