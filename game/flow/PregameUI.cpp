/*
 * Starts the game by raising OnGameStarted from the tap action.
 */
#include "game/flow/PregameUI.h"

#include "game/core/EventManager.h"

namespace Orrinth::Scripts::UIRoots {

void PregameUI::TapToPlaySkip() {
    Orrinth::Manager::EventManager::OnGameStarted.Raise();
}

}  // namespace Orrinth::Scripts::UIRoots
