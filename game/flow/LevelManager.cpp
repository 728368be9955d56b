/*
 * Turns the level index into a scene load, and game events into analytics and attribution calls.
 * Awake must subscribe before it calls LoadLevel, because LoadLevel raises OnGameLoaded and this
 * object's own handler reports the level start. The index picks the scene, while the saved
 * lift_off_success counter supplies the number for starts, completions and milestones. A retry
 * runs LoadLevel again and so reports another start.
 */
#include "game/flow/LevelManager.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "platform/AttributionClient.h"
#include "platform/GameAnalyticsClient.h"

namespace Orrinth::Scripts::Managers {

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {
// With nothing saved the count starts at 1.
int LevelNumber() {
    return SaveManager::GetInt(SaveManager::lift_off_success, 1);
}
}  // namespace

void LevelManager::Awake() {
    _subscriptions +=
        EventManager::OnGameLoaded.Subscribe(Bind<&LevelManager::OnGameLoadedHandler>(this));
    _subscriptions +=
        EventManager::OnGameFailed.Subscribe(Bind<&LevelManager::OnGameFailedHandler>(this));
    _subscriptions +=
        EventManager::OnLevelRetried.Subscribe(Bind<&LevelManager::OnLevelRetriedHandler>(this));
    _subscriptions +=
        EventManager::OnGameSucceeded.Subscribe(Bind<&LevelManager::OnGameSuccessHandler>(this));
    _subscriptions += EventManager::OnRocketLandedPlanet.Subscribe(
        Bind<&LevelManager::OnRocketLandedPlanetHandler>(this));
    LoadLevel();
}

// Levels repeat once the index passes the last one. With 12 scenes and analytics active, offset is
// 1 and levels is 10: index 3 gives scene 4, index 10 gives scene 11, and index 13 wraps to 3 and
// gives scene 4 again.
int LevelManager::SceneIndexFor(int value, int count, bool analyticsActive) {
    const int offset = analyticsActive ? 1 : 0;
    // Index 0 gives scene 1 with or without analytics, so this test comes before the offset is
    // used.
    if (value == 0) return 1;
    const int levels = count - 1 - offset;
    if (levels < 1) {
        // No level scene to cycle through: the scene list is wrong, not the save.
        engine::Log::Error(engine::Format(
            "%d scene(s) in the build leave no level scene; loading scene 1", count));
        return 1;
    }
    if (value < 0) {
        engine::Log::Warn(
            engine::Format("saved level index %d is negative; loading the first level", value));
        return 1 + offset;
    }
    if (value <= levels) return value + offset;
    // A multiple of the level count leaves remainder 0 and must mean the last level: index 20 with
    // 10 levels gives 10, not 0.
    const int r = value % levels;
    return (r != 0 ? r : levels) + offset;
}

void LevelManager::LoadLevel() {
    auto& engine = engine::Engine::Current();
    int value = levelIndex ? levelIndex->Value() : 0;
    // Only the stored index moves to 1. The local value stays 0, so this load still takes the
    // index 0 case and the next one the normal path.
    if (value == 0 && levelIndex) levelIndex->SetValue(1);
    engine.LoadScene(
        SceneIndexFor(value, engine.sceneCountInBuildSettings(), isAnalyticsSDKActivated));
    EventManager::OnGameLoaded.Raise();
}

void LevelManager::OnLevelRetriedHandler() {
    LoadLevel();
}

void LevelManager::OnGameLoadedHandler() {
    int level = LevelNumber();
    if (isAnalyticsSDKActivated) platform::GameAnalyticsClient::Instance().LevelStart(level);
    TrySendAdjustEvent(level);
}

void LevelManager::OnGameSuccessHandler() {
    int level = LevelNumber();
    if (isAnalyticsSDKActivated) platform::GameAnalyticsClient::Instance().LevelComplete(level);
    // The level number only grows; saturate rather than wrap after two billion flights.
    SaveManager::SetInt(SaveManager::lift_off_success, level < INT32_MAX ? level + 1 : level);
}

// A planet landing is reported and counted exactly like OnGameSucceeded; neither argument is used.
void LevelManager::OnRocketLandedPlanetHandler(RocketController*, int) {
    OnGameSuccessHandler();
}

void LevelManager::OnGameFailedHandler() {
    if (isAnalyticsSDKActivated)
        platform::GameAnalyticsClient::Instance().LevelFail(levelIndex ? levelIndex->Value() : 0);
}

void LevelManager::PrivacyPolicy() {
    if (isAnalyticsSDKActivated) platform::GameAnalyticsClient::Instance().ShowSettingsView();
}

void LevelManager::OnLevelIndexIncreasedHandler() {
    if (levelIndex) levelIndex->SetValue(levelIndex->Value() + 1);
}

// Only the exact numbers below have a token. The default case returns early, so the client is not
// reached with a null token.
void LevelManager::TrySendAdjustEvent(int levelNumber) {
    const char* token = nullptr;
    switch (levelNumber) {
        case 10:
            token = "qa7mwd";
            break;
        case 20:
            token = "ry2kpb";
            break;
        case 30:
            token = "tn4zxe";
            break;
        case 40:
            token = "vb8gjs";
            break;
        case 50:
            token = "wk3hqf";
            break;
        default:
            return;
    }
    platform::AttributionClient::Instance().TrackEvent(token);
}

}  // namespace Orrinth::Scripts::Managers
