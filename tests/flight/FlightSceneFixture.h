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
#include "game/content/GameAssets.h"
#include "game/content/ModuleDataLoader.h"
#include "game/content/Scenes.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/RaiseTrace.h"
#include "game/core/SaveManager.h"
#include "game/flight/RocketController.h"
#include "game/flight/RocketManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/ModuleDataSO.h"
#include "platform/MemoryPrefsStore.h"

struct FlightScene : ::testing::Test {
    static constexpr float kDt = 1.f / 60;
    struct Raised {
        double time;
        std::string name;
        std::string args;
    };

    platform::MemoryPrefsStore store;
    std::unique_ptr<engine::Engine> eng;
    std::vector<Raised> raised;

    void SetUp() override {
        GameData::Scripts::Managers::SaveManager::Bind(&store);
        Orrinth::Manager::EventManager::Destroy();
        GarageLinks::Reset();
        ModuleDataSO::SetShared(ModuleDataLoader::LoadDefault());
        GameAssets::Instance().Reset();
        GameAssets::Instance().Load(ORBIT_CONTENT_DIR);
        GameAssets::Instance().EnableAll();
    }
    void TearDown() override {
        Orrinth::Core::SetRaiseObserver({});
        eng.reset();
        Orrinth::Manager::EventManager::Destroy();
        GameData::Scripts::Managers::SaveManager::Bind(nullptr);
    }
    void LoadLevel() {
        eng = std::make_unique<engine::Engine>();
        RegisterGameScenes(*eng);
        Orrinth::Core::SetRaiseObserver([this](std::string_view n, const std::string& a) {
            raised.push_back({eng->time.time, std::string(n), a});
        });
        eng->LoadScene(1);
        Step(30);
        ASSERT_NE(Rocket(), nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng->Frame(kDt);
    }
    bool StepUntil(const std::string& name, float seconds, const std::string& args = "") {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (First(name, args)) return true;
            Step();
        }
        return First(name, args) != nullptr;
    }
    RocketController* Rocket() const {
        auto* m = InstanceManager::Managers::instance;
        return m && m->rocketManager ? m->rocketManager->rocketController : nullptr;
    }
    engine::GameObject* Overlay(const std::string& path) const {
        return eng->Find("UI/Screens/Ingame/FlightOverlay/" + path);
    }
    int Count(const std::string& name, const std::string& args = "") const {
        return static_cast<int>(std::count_if(raised.begin(), raised.end(), [&](const Raised& r) {
            return r.name == name && (args.empty() || r.args == args);
        }));
    }
    const Raised* First(const std::string& name, const std::string& args = "") const {
        for (const auto& r : raised)
            if (r.name == name && (args.empty() || r.args == args)) return &r;
        return nullptr;
    }
};
