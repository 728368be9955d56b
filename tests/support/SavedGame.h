#pragma once
// The real game of a player past the tutorial, on a save folder of the test's own, started the
// way the player's device starts it (GameApp on the disk save). Boot() again closes the game
// (its quit and last save) and starts it anew on the same folder: what a setting keeps across a
// restart. Taps land on the middle of a widget named by its scene path.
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

struct SavedGame : ::testing::Test {
    static constexpr float kDt = 1.f / 60;
    TestDir dir;
    std::unique_ptr<GameApp> app;
    engine::Engine* eng = nullptr;

    void TearDown() override { app.reset(); }

    /// Starts (or restarts) the game on the folder, with `prefs` ("KEY", "int:5") written to the
    /// save first and `locale` as the system's language, then lets ten frames run.
    void Boot(std::vector<std::pair<std::string, std::string>> prefs = {},
              const std::string& locale = "") {
        app.reset();
        SettingsBoolElement::UnloadAssets();
        GameAppOptions o;
        o.dataDir = dir.Path();
        o.systemLocale = locale;
        o.prefs = {{"TutorialState", "int:10"}, {"is_tutorial_finished", "int:1"}};
        for (auto& p : prefs) o.prefs.push_back(std::move(p));
        app = std::make_unique<GameApp>(o);
        eng = &app->engine();
        Step(10);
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
