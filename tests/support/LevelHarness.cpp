/*
 * Runs a GameApp on a store that the test owns and records the events it raises. Construction
 * binds the save and loads the shipped content, so a test can prepare both before Boot. Boot
 * closes the previous game and clears the registries, then creates the app, installs the observer,
 * calls beforeLoad and loads the scene; in that order the record includes what the load raises.
 * Nothing here empties `raised`, so searches also see earlier boots.
 */
#include "tests/support/LevelHarness.h"

#include <algorithm>

#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/core/EventManager.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/ModuleDataSO.h"

using GameData::Scripts::Managers::SaveManager;

LevelHarness::LevelHarness(platform::PrefsStore& store) : _store(store) {
    // Before the game boots the test reads and writes the save and the live values as the
    // game will see them.
    ClearShared();
    SaveManager::Bind(&_store);
    LoadShippedContent();
}

// Close binds the store again, so the unbinding has to follow it.
LevelHarness::~LevelHarness() {
    Close();
    SaveManager::Bind(nullptr);
    ClearShared();
    // A game booted on other content leaves the shipped content behind it for what runs next.
    if (_otherContent) LoadShippedContent();
}

void LevelHarness::LoadShippedContent() {
    ModuleDataSO::SetShared(
        ModuleDataLoader::LoadFile(std::filesystem::path(ORBIT_CONTENT_DIR) / "modules.json"));
    GameAssets& assets = GameAssets::Instance();
    assets.Reset();
    assets.Load(ORBIT_CONTENT_DIR);
    assets.EnableAll();
}

void LevelHarness::ClearShared() {
    Orrinth::Core::SetRaiseObserver({});
    Orrinth::Manager::EventManager::Destroy();
    GarageLinks::Reset();
}

void LevelHarness::Boot(const HarnessBoot& boot) {
    Close();
    ClearShared();
    const std::filesystem::path content =
        boot.contentDir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : boot.contentDir;
    // Stays set once any boot used other content, even if a later one used the shipped folder.
    _otherContent = _otherContent || !boot.contentDir.empty();
    ModuleDataSO::SetShared(ModuleDataLoader::LoadFile(content / "modules.json"));
    GameAppOptions options;
    options.store = &_store;
    options.quitOnClose = false;
    options.contentDir = content;
    options.seed = boot.seed;
    _app = std::make_unique<GameApp>(std::move(options));
    if (boot.width > 0 && boot.height > 0) engine().input.SetScreenSize(boot.width, boot.height);
    // Installed after ClearShared, which removes any observer.
    Orrinth::Core::SetRaiseObserver([this](std::string_view n, const std::string& a) {
        raised.push_back({_app ? _app->engine().time.time : 0.0, std::string(n), a});
    });
    if (beforeLoad) beforeLoad();
    engine().LoadScene(boot.scene);
    _dt = boot.dt;
    Step(boot.frames);
}

void LevelHarness::Close(bool quit) {
    if (!_app) return;
    // Removed before Quit, so events raised while quitting are not recorded.
    Orrinth::Core::SetRaiseObserver({});
    if (quit) _app->Quit();
    _app.reset();
    SaveManager::Bind(&_store);  // the save stays readable between games
}

void LevelHarness::Step(int frames, float dt) {
    if (!_app) return;  // nothing booted
    for (int i = 0; i < frames; ++i) _app->Frame(dt > 0 ? dt : _dt);
}

// Looks before it steps: an event already recorded returns true without running a frame. The last
// check covers the final step.
bool LevelHarness::StepUntil(const std::string& name, float seconds, const std::string& args) {
    const int frames = static_cast<int>(seconds / _dt);
    for (int i = 0; i < frames; ++i) {
        if (First(name, args)) return true;
        Step();
    }
    return First(name, args) != nullptr;
}

int LevelHarness::Count(const std::string& name, const std::string& args) const {
    return static_cast<int>(std::count_if(raised.begin(), raised.end(), [&](const Raised& r) {
        return r.name == name && (args.empty() || r.args == args);
    }));
}

// Points into `raised`, so the next recorded event may invalidate it.
const LevelHarness::Raised* LevelHarness::First(const std::string& name,
                                                const std::string& args) const {
    for (const auto& r : raised)
        if (r.name == name && (args.empty() || r.args == args)) return &r;
    return nullptr;
}
