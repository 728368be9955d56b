#pragma once
// The game's event hub: one event per thing that happens in the game. Components raise an
// event to announce what they did and subscribe handlers to the events they react to;
// nobody holds references to whoever reacts.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "game/core/GameAction.h"
#include "game/flow/GameState.h"
#include "game/flow/TutorialStates.h"
#include "game/garage/SpawnPart.h"
#include "game/services/SettingsElementType.h"

class RocketPart;
class RocketController;
class SlotVipLootBox;
class Planet;

namespace Orrinth::Manager {

using Orrinth::Core::GameAction;
using Orrinth::Scripts::Managers::GameState;

class EventManager {
public:
    EventManager() = delete;

    /// Empties the listener list of every event; the events stay usable.
    static void Destroy();

    static GameAction<> OnParachuteOpen;
    static GameAction<> OnHighScoreBeat;
    static GameAction<> OnReleased;
    static GameAction<bool> OnPressed;
    static GameAction<> OnAddPart;
    static GameAction<SpawnPart> OnAddPartRewarded;
    static GameAction<SpawnPart, int> OnAddPartVipLootBox;
    static GameAction<> OnRocketModuleChanged;
    static GameAction<RocketPart*> OnRocketPartGrabbed;
    static GameAction<int> OnUserLevelChanged;
    static GameAction<int64_t> OnUserExperienceChanged;
    static GameAction<std::string, engine::Vec2, float> OnMessageSent;
    static GameAction<int> OnScoreChanged;
    static GameAction<> OnAvailableToCheckPlanetIndicatorPopup;
    static GameAction<> OnSettingsToggled;
    static GameAction<bool> OnVisibilityIndicatorCanvasGroup;
    static GameAction<> OnLiftOff;
    /// The rocket leaves the pad and starts to climb; true on the player's first flight ever.
    static GameAction<bool> OnRocketLiftedOff;
    static GameAction<> OnFuelEmpty;
    static GameAction<> OnHitGround;
    static GameAction<> OnHeatMax;
    static GameAction<> OnHeatReset;
    static GameAction<bool, float> OnHeatAlert;
    static GameAction<float, int, bool> OnHeatChanged;
    static GameAction<int, int, int> OnRocketAngleChanged;
    static GameAction<bool> OnEngine;
    static GameAction<bool> OnBoost;
    static GameAction<RocketController*> OnRocketSpawned;
    static GameAction<Planet*, RocketController*> OnRocketStartLanding;
    static GameAction<RocketController*, int> OnRocketLandedPlanet;
    static GameAction<> OnPlanetZoomOut;
    static GameAction<float> OnExtraFuelRewardedWatched;
    static GameAction<float> OnOfflineEarlingValue;
    static GameAction<> OnIncomeUpgraded;
    static GameAction<int, int> OnOfflineEarningUpgraded;
    static GameAction<> OnModuleBaseLevelUpgraded;
    static GameAction<int64_t, engine::Vec3, bool> OnCurrencyIncreasedAnimation;
    static GameAction<float> OnEstimatedRange;
    static GameAction<SlotVipLootBox*, int> OnVipLootBoxClicked;
    static GameAction<SlotVipLootBox*> OnVipPopupClaimed;
    static GameAction<> OnRocketPartLoad;
    static GameAction<int> OnCollectableCollected;
    static GameAction<> OnAnyUpgradeHappenedBasedDollarCurrency;
    static GameAction<> OnAnyUpgradeHappenedBasedDiamondCurrency;
    static GameAction<> OnEngineRepaired;
    static GameAction<int> OnRocketItemClicked;
    static GameAction<> OnLiftOffParticle;
    static GameAction<> OnTutorialFinished;
    static GameAction<TutorialStates> OnTutorialStateChanged;
    static GameAction<> OnRocketReachedMaxSpeed;
    static GameAction<> OnStopCameraFollow;
    static GameAction<> OnStopCameraLookAt;
    static GameAction<> OnStopCameraShake;
    static GameAction<Planet*, Planet*> OnPlanetedSpawned;
    static GameAction<int> OnNewPlanetDiscovered;
    static GameAction<> OnShowRocketPartLevel;
    static GameAction<> OnGameLoaded;
    static GameAction<> OnCurrencyIncrease;
    static GameAction<> OnGameStarted;
    static GameAction<> OnGameSucceeded;
    static GameAction<> OnGameFailed;
    static GameAction<GameState> OnGameStateChanged;
    static GameAction<> OnLevelProceeded;
    static GameAction<> OnLevelRetried;
    static GameAction<SettingsElementType> OnSettingsElementEnabled;
    static GameAction<SettingsElementType> OnSettingsElementDisabled;
    static GameAction<> OnSettingsPopupClosed;
    static GameAction<int, bool> OnCurrencyIncreased;
    static GameAction<> OnRocketEquipped;
    static GameAction<std::string> OnRocketUnlockWarning;
    static GameAction<bool> OnShopPopupOpened;
    static GameAction<> OnShopPopupForceOpened;
    static GameAction<> OnUpgradePopupForceOpened;
    static GameAction<> OnRocketStatsUnlockLevelWarning;
    static GameAction<bool> OnAnyPopupOpened;
    static GameAction<> OnLevelStart;
    static GameAction<> OnLevelWin;
    static GameAction<> OnLevelLose;
    static GameAction<> OnLevelDraw;
    static GameAction<> OnLevelOver;

private:
    static Orrinth::Core::Action _onEventManagerDestroyed;
};

}  // namespace Orrinth::Manager
