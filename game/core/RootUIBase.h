#pragma once
// A root screen of the overlay: shown exactly while the game is in the state it is made for.
// UIManager initialises each screen once; the subscription ends when the screen is destroyed
// (a level reload), since the event hub outlives it.
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "game/flow/GameState.h"

namespace Orrinth::Scripts::UIRoots {

class RootUIBase : public engine::Component {
public:
    /// The state this screen is made for.
    Orrinth::Scripts::Managers::GameState gameState = Orrinth::Scripts::Managers::GameState::Pregame;

    /// Subscribes to state changes and takes the canvas of the same object.
    virtual void Initialize();
    void OnGameStateChangedHandler(Orrinth::Scripts::Managers::GameState state);
    void OnDestroy() override;

protected:
    engine::Canvas* _canvas = nullptr;
    bool _initialized = false;
};

}  // namespace Orrinth::Scripts::UIRoots
