#pragma once
// The real game booted for a test, the way the player's device boots it (GameApp): the save
// store the test owns (kept across restarts), the shipped content, the engine with the game's
// scenes, and every raised event recorded with the game time it came at.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/GameApp.h"
#include "engine/Engine.h"
#include "platform/PrefsStore.h"

struct HarnessBoot {
    int scene = 1;              // 0: the boot scene (the flow moves on to the level), 1: the level
    int frames = 30;            // frames stepped after the load
    float dt = 1.f / 60;        // their frame time
    int width = 0, height = 0;  // the screen size; 0: the engine's own
    uint64_t seed = 1;          // the random seed
    std::filesystem::path contentDir{};  // the content folder (--content DIR); empty: shipped
};

class LevelHarness {
public:
    struct Raised {
        double time;
        std::string name;
        std::string args;
    };

    /// Clears what a previous game left in the shared registries; nothing boots yet.
    explicit LevelHarness(platform::PrefsStore& store);
    /// Closes the game as a killed process would (no quit), and clears the shared registries.
    ~LevelHarness();

    /// Starts the game on the store (again: a restart keeps the store and the recorded events).
    void Boot(const HarnessBoot& boot = {});
    /// Closes the running game: `quit` runs OnApplicationQuit and the last save first, as when
    /// the player closes it; without, as when the process is killed. No-op when none runs.
    void Close(bool quit = false);
    bool running() const { return _app != nullptr; }

    /// Steps `frames` frames of `dt` seconds (the boot's frame time when not given).
    void Step(int frames = 1, float dt = 0);
    /// Steps until `name` (with `args`, when given) has been raised, at most `seconds` of game
    /// time; whether it came.
    bool StepUntil(const std::string& name, float seconds, const std::string& args = "");

    /// Raises recorded so far of `name` (with `args` when given).
    int Count(const std::string& name, const std::string& args = "") const;
    const Raised* First(const std::string& name, const std::string& args = "") const;

    engine::Engine& engine() { return _app->engine(); }
    GameApp& app() { return *_app; }
    std::vector<Raised> raised;
    /// Runs at every boot once the game is open and the event hub is fresh, before the scene
    /// loads: where a test subscribes to what the boot itself raises (a boot clears the hub, so
    /// a subscription made before it is gone), or sets what the scene reads as it loads.
    std::function<void()> beforeLoad;

private:
    platform::PrefsStore& _store;
    std::unique_ptr<GameApp> _app;
    float _dt = 1.f / 60;
    bool _otherContent = false;  // a boot used a content folder of its own
    static void ClearShared();
    static void LoadShippedContent();
};
