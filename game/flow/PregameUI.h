#pragma once
// The tap-to-play screen: a tap anywhere starts the game.
#include "game/core/RootUIBase.h"

namespace Orrinth::Scripts::UIRoots {

class PregameUI : public RootUIBase {
public:
    PregameUI() { gameState = Orrinth::Scripts::Managers::GameState::Pregame; }
    /// The tap area's action: raises OnGameStarted.
    void TapToPlaySkip();
};

}  // namespace Orrinth::Scripts::UIRoots
