#pragma once
// Loads the level scene chosen by the persisted level index and reports level start,
// completion and failure to analytics, with attribution events at milestone levels.
#include "engine/Component.h"
#include "game/core/LiveValue.h"
#include "game/core/Subscriptions.h"

class RocketController;

namespace Orrinth::Scripts::Managers {

class LevelManager : public engine::Component {
public:
    IntValue* levelIndex = nullptr;
    bool isAnalyticsSDKActivated = false;

    /// Subscribes (until the manager goes), then loads the level.
    void Awake() override;

    /// Loads the level scene for `levelIndex` (next frame) and raises OnGameLoaded now.
    void LoadLevel();
    void OnLevelRetriedHandler();
    void OnGameLoadedHandler();
    void OnGameSuccessHandler();
    void OnRocketLandedPlanetHandler(RocketController* rocketController, int planetIndex);
    void OnGameFailedHandler();
    /// Shows the analytics client's privacy and consent view.
    void PrivacyPolicy();
    /// Adds 1 to the level index (no event calls it).
    void OnLevelIndexIncreasedHandler();
    /// Sends the attribution event of a milestone level number; nothing for other numbers.
    static void TrySendAdjustEvent(int levelNumber);
    /// The scene index LoadLevel picks (exposed for the scene arithmetic's tests).
    static int SceneIndexFor(int value, int sceneCount, bool analyticsActive);

private:
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::Managers
