#pragma once
// The real game of a player past the tutorial, started the way the player's device starts it
// (GameApp), with taps on the middle of a widget named by its scene path. `SavedGame` keeps the
// save in a folder of the test's own, so that Boot() again is a restart on the same save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/GameApp.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/services/SettingsBoolElement.h"
#include "tests/support/TestDir.h"

struct GameRun : ::testing::Test {
    static constexpr float kDt = 1.f / 60;
    std::unique_ptr<GameApp> app;
    engine::Engine* eng = nullptr;

    void TearDown() override { app.reset(); }

    /// Closes the running game (its quit and last save) and starts one with `options`, the
    /// tutorial finished unless the options' own prefs say otherwise, then runs `frames` frames.
    void Start(GameAppOptions options, int frames = 10) {
        app.reset();
        SettingsBoolElement::UnloadAssets();  // the settings read the new game's save
        std::vector<std::pair<std::string, std::string>> prefs = {
            {"TutorialState", "int:10"}, {"is_tutorial_finished", "int:1"}};
        for (auto& p : options.prefs) prefs.push_back(std::move(p));
        options.prefs = std::move(prefs);
        app = std::make_unique<GameApp>(std::move(options));
        eng = &app->engine();
        Step(frames);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app->Frame(kDt);
    }
    void StepSeconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }
    /// A finger down and up on the middle of the widget at `path`.
    void Tap(const std::string& path) {
        engine::GameObject* go = eng->Find(path);
        ASSERT_NE(go, nullptr) << path;
        const engine::Vec2 c = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
        eng->input.Feed(true, c);
        Step();
        eng->input.Feed(false, c);
        Step();
    }
};

// The game on a save folder of the test's own: each Boot() is a restart on the same save.
struct SavedGame : GameRun {
    TestDir dir;

    /// Starts (or restarts) the game on the folder, with `prefs` ("KEY", "int:5") written to the
    /// save first and `locale` as the system's language.
    void Boot(std::vector<std::pair<std::string, std::string>> prefs = {},
              const std::string& locale = "") {
        GameAppOptions o;
        o.dataDir = dir.Path();
        o.systemLocale = locale;
        o.prefs = std::move(prefs);
        Start(std::move(o));
    }
};
