#pragma once
// The real level scene stepped at 60 frames per second on the in-memory store, with every
// event raise recorded, for the flight gauge and camera tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "platform/MemoryPrefsStore.h"
#include "tests/support/LevelHarness.h"

struct FlightScene : ::testing::Test {
    static constexpr float kDt = 1.f / 60;
    using Raised = LevelHarness::Raised;

    platform::MemoryPrefsStore store;
    LevelHarness game{store};
    engine::Engine* eng = nullptr;
    std::vector<Raised>& raised = game.raised;

    void LoadLevel() {
        game.Boot({.scene = 1, .frames = 30, .dt = kDt});
        eng = &game.engine();
        ASSERT_NE(Rocket(), nullptr);
    }
    // Steps the running engine: the booted game's, or a bare one a test made.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->Frame(kDt);
    }
    bool StepUntil(const std::string& name, float seconds, const std::string& args = "") {
        return game.StepUntil(name, seconds, args);
    }
    RocketController* Rocket() const {
        auto* m = InstanceManager::Managers::instance;
        return m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    }
    engine::GameObject* Overlay(const std::string& path) const {
        return eng->Find("UI/Screens/Ingame/FlightOverlay/" + path);
    }
    int Count(const std::string& name, const std::string& args = "") const {
        return game.Count(name, args);
    }
    const Raised* First(const std::string& name, const std::string& args = "") const {
        return game.First(name, args);
    }
};
