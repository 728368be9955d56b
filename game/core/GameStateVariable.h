#pragma once
// The shared game-state asset: GameManager writes it, others read it.
#include "game/core/GameState.h"

class GameStateVariable {
public:
    Orrinth::Scripts::Managers::GameState state = Orrinth::Scripts::Managers::GameState::Pregame;

    /// The asset loads (once at program start): the game begins before any level.
    void OnEnable() { state = Orrinth::Scripts::Managers::GameState::Pregame; }
    /// Stores the new state.
    void ChangeStateTo(Orrinth::Scripts::Managers::GameState stateVal) { state = stateVal; }
};
