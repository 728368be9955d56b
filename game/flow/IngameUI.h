#pragma once
// The screen of the garage and the flight. Once before its first frame it starts the game.
#include "game/core/RootUIBase.h"

namespace Orrinth::Scripts::UIRoots {

class IngameUI : public RootUIBase {
public:
    IngameUI() { gameState = Orrinth::Scripts::Managers::GameState::Ingame; }
    void Start() override;
};

}  // namespace Orrinth::Scripts::UIRoots
