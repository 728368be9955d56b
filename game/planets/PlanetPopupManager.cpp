#include "game/planets/PlanetPopupManager.h"

#include "engine/Tweens.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void PlanetPopupManager::OnEnable() {
    EventManager::OnNewPlanetDiscovered +=
        Bind<&PlanetPopupManager::OnNewPlanetDiscoveredHandler>(this);
}

void PlanetPopupManager::OnDisable() {
    EventManager::OnNewPlanetDiscovered -=
        Bind<&PlanetPopupManager::OnNewPlanetDiscoveredHandler>(this);
    if (_closeCall) _closeCall->Kill();
}

void PlanetPopupManager::OnNewPlanetDiscoveredHandler(int planetIndex) {
    discoveredPlanetIndex = planetIndex;
    if (_closeCall) _closeCall->Kill();
    _closeCall = engine::Tweens::DelayedCall(
        closeDelay, [] { EventManager::OnLevelRetried.Raise(); }, /*ignoreTimeScale=*/true);
    _closeCall->SetLink(this);
}
