#pragma once
// One running game: the save store, remote configuration, analytics, the data assets and the
// engine with the game's scenes. Every front-end (headless, desktop, web) drives one of these
// by calling Frame() once per frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/PrefsStore.h"

struct GameAppOptions {
    std::filesystem::path dataDir;       // empty: the player's data directory
    std::filesystem::path remoteConfig;  // empty: remote_config.json in the data directory
    std::filesystem::path contentDir;    // empty: the built-in content directory
    uint64_t seed = 1;
    bool memoryStore = false;  // tests: never touch the disk
    /// The system's locale ("en_US.UTF-8", the browser's "en-GB"): the language played until the
    /// player picks one in the settings; empty or unsupported plays Chinese.
    std::string systemLocale;
    /// A store the caller owns and keeps after the game (tests: a restart on the same save);
    /// set, it is used instead of opening one, and the disk is never touched.
    platform::PrefsStore* store = nullptr;
    /// Whether closing the game quits it first (OnApplicationQuit and a last save); false
    /// closes it as a killed process would.
    bool quitOnClose = true;
    /// Save-store entries written before the game boots ("KEY", "int:5").
    std::vector<std::pair<std::string, std::string>> prefs;
};

class GameApp {
public:
    /// Opens the services and registers the scenes; the boot scene loads in the first frame.
    explicit GameApp(GameAppOptions options);
    /// Quits (OnApplicationQuit, then a last save) and closes the services.
    ~GameApp();

    /// Runs one frame of `dt` real seconds.
    void Frame(float dt, const std::function<void()>& draw = {});
    /// The game loses or regains focus: components hear of it and the store is flushed.
    void Pause(bool paused);
    /// Calls OnApplicationQuit on every component and flushes the store (once).
    void Quit();

    engine::Engine& engine() { return *_engine; }
    platform::PrefsStore& store() { return *_store; }
    const std::filesystem::path& dataDir() const { return _dataDir; }

    /// Parses "int:5", "float:1.5" or "string:text" and writes it; false with `error` when
    /// malformed.
    static bool WritePref(platform::PrefsStore& store, const std::string& key,
                          const std::string& typed, std::string& error);
    /// The shipped content folder: the installed copy beside the program, else the build tree's;
    /// when neither is there, an error line names the paths tried and the game plays the copy
    /// built into it.
    static std::filesystem::path ShippedContentDir();
    /// Every entry of the store as one JSON object.
    std::string DumpPrefs() const;

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<platform::PrefsStore> _ownStore;
    platform::PrefsStore* _store = nullptr;
    std::unique_ptr<engine::Engine> _engine;
    bool _quit = false;
    bool _quitOnClose = true;
    void ShowSaveNotice();
    long long _noticeFrame = 0, _noticeShownAt = 0;
    std::string _shownNotice;
};
