/*
 * Starts the game from Start and switches the settings button with the flow events: off at
 * lift-off, on again when a level is proceeded or retried.
 */
#include "game/flow/IngameUI.h"

#include "game/core/EventManager.h"

namespace Orrinth::Scripts::UIRoots {

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void IngameUI::OnEnable() {
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&IngameUI::OnLiftOffHandler>(this));
    _subscriptions +=
        EventManager::OnLevelProceeded.Subscribe(Bind<&IngameUI::OnLevelProceededHandler>(this));
    _subscriptions +=
        EventManager::OnLevelRetried.Subscribe(Bind<&IngameUI::OnLevelRetriedHandler>(this));
}

void IngameUI::OnDisable() {
    _subscriptions.Release();
}

// The game enters Ingame right after the level scene has loaded.
void IngameUI::Start() {
    // Raised here and not in OnEnable, so that switching the screen off and on does not start the
    // game again.
    EventManager::OnGameStarted.Raise();
}

void IngameUI::OnLiftOffHandler() {
    if (settingsBtn) settingsBtn->SetActive(false);
}

void IngameUI::OnLevelProceededHandler() {
    if (settingsBtn) settingsBtn->SetActive(true);
}

void IngameUI::OnLevelRetriedHandler() {
    if (settingsBtn) settingsBtn->SetActive(true);
}

}  // namespace Orrinth::Scripts::UIRoots
