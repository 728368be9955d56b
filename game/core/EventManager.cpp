#include "game/core/EventManager.h"

namespace Orrinth::Manager {

// Defined first so that every event can register with it; the events follow in catalogue order.
Orrinth::Core::Action EventManager::_onEventManagerDestroyed;

GameAction<> EventManager::OnParachuteOpen{"OnParachuteOpen", _onEventManagerDestroyed};
GameAction<> EventManager::OnHighScoreBeat{"OnHighScoreBeat", _onEventManagerDestroyed};
GameAction<> EventManager::OnReleased{"OnReleased", _onEventManagerDestroyed};
GameAction<bool> EventManager::OnPressed{"OnPressed", _onEventManagerDestroyed};
GameAction<> EventManager::OnAddPart{"OnAddPart", _onEventManagerDestroyed};
GameAction<SpawnPart> EventManager::OnAddPartRewarded{"OnAddPartRewarded", _onEventManagerDestroyed};
GameAction<SpawnPart, int> EventManager::OnAddPartVipLootBox{"OnAddPartVipLootBox", _onEventManagerDestroyed};
GameAction<> EventManager::OnRocketModuleChanged{"OnRocketModuleChanged", _onEventManagerDestroyed};
GameAction<RocketPart*> EventManager::OnRocketPartGrabbed{"OnRocketPartGrabbed", _onEventManagerDestroyed};
GameAction<int> EventManager::OnUserLevelChanged{"OnUserLevelChanged", _onEventManagerDestroyed};
GameAction<int64_t> EventManager::OnUserExperienceChanged{"OnUserExperienceChanged", _onEventManagerDestroyed};
GameAction<std::string, engine::Vec2, float> EventManager::OnMessageSent{"OnMessageSent", _onEventManagerDestroyed};
GameAction<int> EventManager::OnScoreChanged{"OnScoreChanged", _onEventManagerDestroyed};
GameAction<> EventManager::OnAvailableToCheckPlanetIndicatorPopup{"OnAvailableToCheckPlanetIndicatorPopup", _onEventManagerDestroyed};
GameAction<> EventManager::OnSettingsToggled{"OnSettingsToggled", _onEventManagerDestroyed};
GameAction<bool> EventManager::OnVisibilityIndicatorCanvasGroup{"OnVisibilityIndicatorCanvasGroup", _onEventManagerDestroyed};
GameAction<> EventManager::OnLiftOff{"OnLiftOff", _onEventManagerDestroyed};
GameAction<bool> EventManager::OnRocketLiftedOff{"OnRocketLiftedOff", _onEventManagerDestroyed};
GameAction<> EventManager::OnFuelEmpty{"OnFuelEmpty", _onEventManagerDestroyed};
GameAction<> EventManager::OnHitGround{"OnHitGround", _onEventManagerDestroyed};
GameAction<> EventManager::OnHeatMax{"OnHeatMax", _onEventManagerDestroyed};
GameAction<> EventManager::OnHeatReset{"OnHeatReset", _onEventManagerDestroyed};
GameAction<bool, float> EventManager::OnHeatAlert{"OnHeatAlert", _onEventManagerDestroyed};
GameAction<float, int, bool> EventManager::OnHeatChanged{"OnHeatChanged", _onEventManagerDestroyed};
GameAction<int, int, int> EventManager::OnRocketAngleChanged{"OnRocketAngleChanged", _onEventManagerDestroyed};
GameAction<bool> EventManager::OnEngine{"OnEngine", _onEventManagerDestroyed};
GameAction<bool> EventManager::OnBoost{"OnBoost", _onEventManagerDestroyed};
GameAction<RocketController*> EventManager::OnRocketSpawned{"OnRocketSpawned", _onEventManagerDestroyed};
GameAction<Planet*, RocketController*> EventManager::OnRocketStartLanding{"OnRocketStartLanding", _onEventManagerDestroyed};
GameAction<RocketController*, int> EventManager::OnRocketLandedPlanet{"OnRocketLandedPlanet", _onEventManagerDestroyed};
GameAction<> EventManager::OnPlanetZoomOut{"OnPlanetZoomOut", _onEventManagerDestroyed};
GameAction<float> EventManager::OnExtraFuelRewardedWatched{"OnExtraFuelRewardedWatched", _onEventManagerDestroyed};
GameAction<float> EventManager::OnOfflineEarlingValue{"OnOfflineEarlingValue", _onEventManagerDestroyed};
GameAction<> EventManager::OnIncomeUpgraded{"OnIncomeUpgraded", _onEventManagerDestroyed};
GameAction<int, int> EventManager::OnOfflineEarningUpgraded{"OnOfflineEarningUpgraded", _onEventManagerDestroyed};
GameAction<> EventManager::OnModuleBaseLevelUpgraded{"OnModuleBaseLevelUpgraded", _onEventManagerDestroyed};
GameAction<int64_t, engine::Vec3, bool> EventManager::OnCurrencyIncreasedAnimation{"OnCurrencyIncreasedAnimation", _onEventManagerDestroyed};
GameAction<float> EventManager::OnEstimatedRange{"OnEstimatedRange", _onEventManagerDestroyed};
GameAction<SlotVipLootBox*, int> EventManager::OnVipLootBoxClicked{"OnVipLootBoxClicked", _onEventManagerDestroyed};
GameAction<SlotVipLootBox*> EventManager::OnVipPopupClaimed{"OnVipPopupClaimed", _onEventManagerDestroyed};
GameAction<> EventManager::OnRocketPartLoad{"OnRocketPartLoad", _onEventManagerDestroyed};
GameAction<int> EventManager::OnCollectableCollected{"OnCollectableCollected", _onEventManagerDestroyed};
GameAction<> EventManager::OnAnyUpgradeHappenedBasedDollarCurrency{"OnAnyUpgradeHappenedBasedDollarCurrency", _onEventManagerDestroyed};
GameAction<> EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency{"OnAnyUpgradeHappenedBasedDiamondCurrency", _onEventManagerDestroyed};
GameAction<> EventManager::OnEngineRepaired{"OnEngineRepaired", _onEventManagerDestroyed};
GameAction<int> EventManager::OnRocketItemClicked{"OnRocketItemClicked", _onEventManagerDestroyed};
GameAction<> EventManager::OnLiftOffParticle{"OnLiftOffParticle", _onEventManagerDestroyed};
GameAction<> EventManager::OnTutorialFinished{"OnTutorialFinished", _onEventManagerDestroyed};
GameAction<TutorialStates> EventManager::OnTutorialStateChanged{"OnTutorialStateChanged", _onEventManagerDestroyed};
GameAction<> EventManager::OnRocketReachedMaxSpeed{"OnRocketReachedMaxSpeed", _onEventManagerDestroyed};
GameAction<> EventManager::OnStopCameraFollow{"OnStopCameraFollow", _onEventManagerDestroyed};
GameAction<> EventManager::OnStopCameraLookAt{"OnStopCameraLookAt", _onEventManagerDestroyed};
GameAction<> EventManager::OnStopCameraShake{"OnStopCameraShake", _onEventManagerDestroyed};
GameAction<Planet*, Planet*> EventManager::OnPlanetedSpawned{"OnPlanetedSpawned", _onEventManagerDestroyed};
GameAction<int> EventManager::OnNewPlanetDiscovered{"OnNewPlanetDiscovered", _onEventManagerDestroyed};
GameAction<> EventManager::OnShowRocketPartLevel{"OnShowRocketPartLevel", _onEventManagerDestroyed};
GameAction<> EventManager::OnGameLoaded{"OnGameLoaded", _onEventManagerDestroyed};
GameAction<> EventManager::OnCurrencyIncrease{"OnCurrencyIncrease", _onEventManagerDestroyed};
GameAction<> EventManager::OnGameStarted{"OnGameStarted", _onEventManagerDestroyed};
GameAction<> EventManager::OnGameSucceeded{"OnGameSucceeded", _onEventManagerDestroyed};
GameAction<> EventManager::OnGameFailed{"OnGameFailed", _onEventManagerDestroyed};
GameAction<GameState> EventManager::OnGameStateChanged{"OnGameStateChanged", _onEventManagerDestroyed};
GameAction<> EventManager::OnLevelProceeded{"OnLevelProceeded", _onEventManagerDestroyed};
GameAction<> EventManager::OnLevelRetried{"OnLevelRetried", _onEventManagerDestroyed};
GameAction<SettingsElementType> EventManager::OnSettingsElementEnabled{"OnSettingsElementEnabled", _onEventManagerDestroyed};
GameAction<SettingsElementType> EventManager::OnSettingsElementDisabled{"OnSettingsElementDisabled", _onEventManagerDestroyed};
GameAction<> EventManager::OnSettingsPopupClosed{"OnSettingsPopupClosed", _onEventManagerDestroyed};
GameAction<int, bool> EventManager::OnCurrencyIncreased{"OnCurrencyIncreased", _onEventManagerDestroyed};
GameAction<> EventManager::OnRocketEquipped{"OnRocketEquipped", _onEventManagerDestroyed};
GameAction<std::string> EventManager::OnRocketUnlockWarning{"OnRocketUnlockWarning", _onEventManagerDestroyed};
GameAction<bool> EventManager::OnShopPopupOpened{"OnShopPopupOpened", _onEventManagerDestroyed};
GameAction<> EventManager::OnShopPopupForceOpened{"OnShopPopupForceOpened", _onEventManagerDestroyed};
GameAction<> EventManager::OnUpgradePopupForceOpened{"OnUpgradePopupForceOpened", _onEventManagerDestroyed};
GameAction<> EventManager::OnRocketStatsUnlockLevelWarning{"OnRocketStatsUnlockLevelWarning", _onEventManagerDestroyed};
GameAction<bool> EventManager::OnAnyPopupOpened{"OnAnyPopupOpened", _onEventManagerDestroyed};
GameAction<> EventManager::OnLevelStart{"OnLevelStart", _onEventManagerDestroyed};
GameAction<> EventManager::OnLevelWin{"OnLevelWin", _onEventManagerDestroyed};
GameAction<> EventManager::OnLevelLose{"OnLevelLose", _onEventManagerDestroyed};
GameAction<> EventManager::OnLevelDraw{"OnLevelDraw", _onEventManagerDestroyed};
GameAction<> EventManager::OnLevelOver{"OnLevelOver", _onEventManagerDestroyed};

void EventManager::Destroy() {
    if (!_onEventManagerDestroyed.empty()) _onEventManagerDestroyed();
}

}  // namespace Orrinth::Manager
