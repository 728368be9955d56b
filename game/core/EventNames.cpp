#include "game/core/EventNames.h"

#include "game/core/EventManager.h"

namespace Orrinth::Manager {

namespace {
PointerResolver g_resolver;
}

void SetPointerResolver(PointerResolver resolver) { g_resolver = std::move(resolver); }

namespace detail {
void* ResolvePointer(std::string_view typeName, std::string_view text) {
    return g_resolver ? g_resolver(typeName, text) : nullptr;
}
template <>
const char* ArgName<RocketPart*>::Get() { return "RocketPart"; }
template <>
const char* ArgName<RocketController*>::Get() { return "RocketController"; }
template <>
const char* ArgName<SlotVipLootBox*>::Get() { return "SlotVipLootBox"; }
template <>
const char* ArgName<Planet*>::Get() { return "Planet"; }
}  // namespace detail

}  // namespace Orrinth::Manager

namespace Orrinth::Manager {

const std::vector<EventEntry>& AllEvents() {
    static const std::vector<EventEntry> table = {
        MakeEntry(EventManager::OnParachuteOpen),
        MakeEntry(EventManager::OnHighScoreBeat),
        MakeEntry(EventManager::OnReleased),
        MakeEntry(EventManager::OnPressed),
        MakeEntry(EventManager::OnAddPart),
        MakeEntry(EventManager::OnAddPartRewarded),
        MakeEntry(EventManager::OnAddPartVipLootBox),
        MakeEntry(EventManager::OnRocketModuleChanged),
        MakeEntry(EventManager::OnRocketPartGrabbed),
        MakeEntry(EventManager::OnUserLevelChanged),
        MakeEntry(EventManager::OnUserExperienceChanged),
        MakeEntry(EventManager::OnMessageSent),
        MakeEntry(EventManager::OnScoreChanged),
        MakeEntry(EventManager::OnAvailableToCheckPlanetIndicatorPopup),
        MakeEntry(EventManager::OnSettingsToggled),
        MakeEntry(EventManager::OnVisibilityIndicatorCanvasGroup),
        MakeEntry(EventManager::OnLiftOff),
        MakeEntry(EventManager::OnRocketLiftedOff),
        MakeEntry(EventManager::OnFuelEmpty),
        MakeEntry(EventManager::OnHitGround),
        MakeEntry(EventManager::OnHeatMax),
        MakeEntry(EventManager::OnHeatReset),
        MakeEntry(EventManager::OnHeatAlert),
        MakeEntry(EventManager::OnHeatChanged),
        MakeEntry(EventManager::OnRocketAngleChanged),
        MakeEntry(EventManager::OnEngine),
        MakeEntry(EventManager::OnBoost),
        MakeEntry(EventManager::OnRocketSpawned),
        MakeEntry(EventManager::OnRocketStartLanding),
        MakeEntry(EventManager::OnRocketLandedPlanet),
        MakeEntry(EventManager::OnPlanetZoomOut),
        MakeEntry(EventManager::OnExtraFuelRewardedWatched),
        MakeEntry(EventManager::OnOfflineEarlingValue),
        MakeEntry(EventManager::OnIncomeUpgraded),
        MakeEntry(EventManager::OnOfflineEarningUpgraded),
        MakeEntry(EventManager::OnModuleBaseLevelUpgraded),
        MakeEntry(EventManager::OnCurrencyIncreasedAnimation),
        MakeEntry(EventManager::OnEstimatedRange),
        MakeEntry(EventManager::OnVipLootBoxClicked),
        MakeEntry(EventManager::OnVipPopupClaimed),
        MakeEntry(EventManager::OnRocketPartLoad),
        MakeEntry(EventManager::OnCollectableCollected),
        MakeEntry(EventManager::OnAnyUpgradeHappenedBasedDollarCurrency),
        MakeEntry(EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency),
        MakeEntry(EventManager::OnEngineRepaired),
        MakeEntry(EventManager::OnRocketItemClicked),
        MakeEntry(EventManager::OnLiftOffParticle),
        MakeEntry(EventManager::OnTutorialFinished),
        MakeEntry(EventManager::OnTutorialStateChanged),
        MakeEntry(EventManager::OnRocketReachedMaxSpeed),
        MakeEntry(EventManager::OnStopCameraFollow),
        MakeEntry(EventManager::OnStopCameraLookAt),
        MakeEntry(EventManager::OnStopCameraShake),
        MakeEntry(EventManager::OnPlanetedSpawned),
        MakeEntry(EventManager::OnNewPlanetDiscovered),
        MakeEntry(EventManager::OnShowRocketPartLevel),
        MakeEntry(EventManager::OnGameLoaded),
        MakeEntry(EventManager::OnCurrencyIncrease),
        MakeEntry(EventManager::OnGameStarted),
        MakeEntry(EventManager::OnGameSucceeded),
        MakeEntry(EventManager::OnGameFailed),
        MakeEntry(EventManager::OnGameStateChanged),
        MakeEntry(EventManager::OnLevelProceeded),
        MakeEntry(EventManager::OnLevelRetried),
        MakeEntry(EventManager::OnSettingsElementEnabled),
        MakeEntry(EventManager::OnSettingsElementDisabled),
        MakeEntry(EventManager::OnSettingsPopupClosed),
        MakeEntry(EventManager::OnCurrencyIncreased),
        MakeEntry(EventManager::OnRocketEquipped),
        MakeEntry(EventManager::OnRocketUnlockWarning),
        MakeEntry(EventManager::OnShopPopupOpened),
        MakeEntry(EventManager::OnShopPopupForceOpened),
        MakeEntry(EventManager::OnUpgradePopupForceOpened),
        MakeEntry(EventManager::OnRocketStatsUnlockLevelWarning),
        MakeEntry(EventManager::OnAnyPopupOpened),
        MakeEntry(EventManager::OnLevelStart),
        MakeEntry(EventManager::OnLevelWin),
        MakeEntry(EventManager::OnLevelLose),
        MakeEntry(EventManager::OnLevelDraw),
        MakeEntry(EventManager::OnLevelOver),
    };
    return table;
}

const EventEntry* FindEvent(std::string_view name) {
    for (const EventEntry& e : AllEvents())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace Orrinth::Manager
