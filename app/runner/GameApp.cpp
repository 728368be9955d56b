/*
 * Boots one game, drives it frame by frame and shuts it down. The constructor opens the save
 * store, writes the preset entries and binds the store to SaveManager, then sets up remote values,
 * analytics, the random seed, the assets and the engine. That order matters: the language choice
 * reads the bound store, for example. Frame() runs the engine and then decides whether to raise a
 * notice about saves. SaveManager, the event manager, remote configuration, analytics and the
 * assets are shared by the whole process, so a new game clears or rebinds what it uses.
 */
#include "app/runner/GameApp.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/InstallPaths.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/content/GameAssets.h"
#include "game/content/Scenes.h"
#include "game/content/StringTables.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "platform/AnalyticsSink.h"
#include "platform/DataDir.h"
#include "platform/MemoryPrefsStore.h"
#include "platform/RemoteConfig.h"
#ifdef __EMSCRIPTEN__
#include "platform/WebPrefsStore.h"
#else
#include "game/core/Strings.h"
#include "platform/SqlitePrefsStore.h"
#endif

#ifndef ORBIT_CONTENT_DIR
#define ORBIT_CONTENT_DIR "game/content/data"
#endif

using GameData::Scripts::Managers::SaveManager;

// Takes the options by value because it changes its own copy when the caller supplies a store.
GameApp::GameApp(GameAppOptions options) {
    const std::filesystem::path contentDir =
        options.contentDir.empty() ? ShippedContentDir() : options.contentDir;
    // The texts first, in the system's language, so that a save store that cannot be read can
    // already say so in words the player reads.
    LoadStringTables(contentDir);
    Strings::SetLanguage(Strings::Choose("", options.systemLocale));
    _dataDir = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
    _quitOnClose = options.quitOnClose;
    if (options.store) {
        _store = options.store;
        // A caller's store counts as a memory store from here on, so the data directory's
        // remote_config.json is not read and analytics are not opened.
        options.memoryStore = true;
    } else {
        if (options.memoryStore)
            _ownStore = std::make_unique<platform::MemoryPrefsStore>();
        else
#ifdef __EMSCRIPTEN__
            _ownStore = platform::WebPrefsStore::Open("orbit-garage.save");
#else
            _ownStore = platform::SqlitePrefsStore::Open(_dataDir);
#endif
        // _store is the plain pointer the rest of the class uses. It points at _ownStore here, or
        // at the caller's store, which this class never deletes.
        _store = _ownStore.get();
    }
    // A malformed entry is logged and skipped, and the entries after it are still written.
    for (const auto& [key, typed] : options.prefs) {
        std::string error;
        if (!WritePref(*_store, key, typed, error)) engine::Log::Error(error);
    }
    // Saved before the game binds to the store, so the preset entries look like an earlier
    // session's save.
    if (!options.prefs.empty()) _store->Save();
    SaveManager::Bind(_store);

    auto& remote = platform::RemoteConfig::Instance();
    // Without this, values loaded by an earlier game in the same process would carry over when no
    // file is loaded below.
    remote.Clear();
    // A file named in the options is loaded even with a memory store. Only the fallback in the
    // data directory depends on the store being a real one.
    if (!options.remoteConfig.empty()) {
        remote.LoadFile(options.remoteConfig);
    } else if (!options.memoryStore && std::filesystem::exists(_dataDir / "remote_config.json")) {
        remote.LoadFile(_dataDir / "remote_config.json");
    } else {
        engine::Log::Info("no remote configuration; every remote value uses its default");
    }

    if (!options.memoryStore) platform::AnalyticsSink::Instance().Open(_dataDir);
    engine::Random::InitState(options.seed);

    GameAssets& assets = GameAssets::Instance();
    assets.Reset();
    assets.Load(contentDir);
    // The player's own choice of language wins over the system's.
    Strings::SetLanguage(Strings::Choose(
        SaveManager::GetString(GameData::Scripts::Managers::SaveKey(Strings::kLanguageKey), ""),
        options.systemLocale));

    _engine = std::make_unique<engine::Engine>();
    assets.EnableAll();
    RegisterGameScenes(*_engine);
    _engine->LoadScene(0);
}

// Quit() comes first because it needs the engine and the bound store. SaveManager is unbound here,
// in the body, because _ownStore is destroyed only after the body ends.
GameApp::~GameApp() {
    if (_quitOnClose) Quit();
    _engine.reset();  // components unsubscribe as the scene goes
    Orrinth::Manager::EventManager::Destroy();
    SaveManager::Bind(nullptr);
    platform::AnalyticsSink::Instance().Close();
}

std::filesystem::path GameApp::ShippedContentDir() {
    std::vector<std::filesystem::path> tried;
    std::filesystem::path dir = engine::InstallPaths::Find("content", ORBIT_CONTENT_DIR, tried);
    if (!dir.empty()) return dir;
    engine::Log::Error(
        "content: no content folder found (tried " + engine::InstallPaths::Join(tried) +
        "); the copy built into the game is used; reinstall the game to restore the files");
    // The result is never empty, even when no folder was found, so the caller always has a path to
    // hand to the loaders.
    return tried.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : tried.front();
}

void GameApp::Frame(float dt, const std::function<void()>& draw) {
    _engine->Frame(dt, draw);
    ShowSaveNotice();
}

void GameApp::ShowSaveNotice() {
    // While saves are not kept the player sees why, on arrival and again now and then.
    if (++_noticeFrame % 30 != 0) return;
    // Reached on every 30th frame only, which spares the other frames the lookup.
    const std::string notice = Strings::Get(_store->Notice());  // an id; empty when all is well
    if (notice.empty()) {
        // Forgetting the last notice lets the same one show again at the next check if the trouble
        // returns, without the long wait below.
        _shownNotice.clear();
        return;
    }
    // Nothing is recorded outside this scene, so a pending notice shows at the first check after
    // the scene is entered.
    if (_engine->activeSceneName() != "Level") return;
    // An unchanged notice waits 3600 frames, a minute at 60 frames per second: shown at frame 90,
    // it comes back at frame 3690. A different text does not wait.
    if (notice == _shownNotice && _noticeFrame - _noticeShownAt < 60 * 60) return;
    _shownNotice = notice;
    _noticeShownAt = _noticeFrame;
    engine::Log::Info("save notice shown: " + notice);
    Orrinth::Manager::EventManager::OnMessageSent.Raise(notice, engine::Vec2(0, 300), 4.f);
}

void GameApp::Pause(bool paused) {
    // The engine goes first so that whatever components store on hearing of the pause is part of
    // the save.
    _engine->Pause(paused);
    if (paused) SaveManager::Save();  // through SaveManager, like every save of the game
}

void GameApp::Quit() {
    if (_quit) return;
    // Set before the engine is told, so a nested call returns at once, and the destructor does not
    // repeat a Quit() made earlier.
    _quit = true;
    _engine->Quit();
    SaveManager::Save();
}

// Splits `typed` at its first colon, so "string:a:b" stores "a:b" and "string:" stores an empty
// text. On failure the store is left untouched.
bool GameApp::WritePref(platform::PrefsStore& store, const std::string& key,
                        const std::string& typed, std::string& error) {
    auto colon = typed.find(':');
    std::string type = typed.substr(0, colon),
                value = colon == std::string::npos ? "" : typed.substr(colon + 1);
    if (key.empty() || colon == std::string::npos) {
        error =
            "--pref needs KEY=int:V, KEY=float:V or KEY=string:V, got '" + key + "=" + typed + "'";
        return false;
    }
    // Read without exceptions: the web build cannot catch them, and a bad ?pref= must not stop
    // the page. Whole text only; leading blanks are skipped as before.
    const char* begin = value.c_str();
    char* end = nullptr;
    // The C parsers set errno on a range error but never reset it, so an old ERANGE would reject a
    // good value.
    errno = 0;
    if (type == "int") {
        const long long v = std::strtoll(begin, &end, 10);
        // `end == begin` catches an empty value and `*end` a trailing rest, as in "5x". The 32-bit
        // limits are checked apart because 2147483648 fits a long long but not the stored int.
        if (end == begin || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            return error = "--pref " + key + ": '" + value + "' is not a " + type, false;
        store.SetInt(key, static_cast<int>(v));
    } else if (type == "float") {
        const float v = std::strtof(begin, &end);
        if (end == begin || *end != '\0' || errno == ERANGE)
            return error = "--pref " + key + ": '" + value + "' is not a " + type, false;
        store.SetFloat(key, v);
    } else if (type == "string") {
        store.SetString(key, value);
    } else {
        error = "--pref " + key + ": type '" + type + "' is not int, float or string";
        return false;
    }
    return true;
}

std::string GameApp::DumpPrefs() const {
    // Starting from an object makes an empty store print as {} and not as null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : _store->Entries()) {
        switch (e.type) {
            case platform::PrefType::Int:
                out[e.key] = e.i;
                break;
            case platform::PrefType::Float:
                out[e.key] = e.f;
                break;
            case platform::PrefType::String:
                out[e.key] = e.s;
                break;
        }
    }
    // Keys and texts that are not valid UTF-8 (a damaged save) print with U+FFFD in their place.
    return out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}
