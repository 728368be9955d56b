#include "game/flow/IngameUI.h"

#include "game/core/EventManager.h"

namespace Orrinth::Scripts::UIRoots {

void IngameUI::Start() { Orrinth::Manager::EventManager::OnGameStarted.Raise(); }

}  // namespace Orrinth::Scripts::UIRoots
