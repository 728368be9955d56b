#pragma once
// The game's state machine: flow events move the shared state and announce it.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"
#include "game/flow/GameStateVariable.h"

namespace Orrinth::Scripts::Managers {

class GameManager : public engine::Component {
public:
    /// The running game manager, published when it is created.
    static GameManager* instance;

    GameStateVariable* stateVariable = nullptr;

    /// Subscribes (until the manager goes), publishes itself, keeps the screen awake at 60 fps.
    void Awake() override;
    void OnDestroy() override;

    void OnGameLoadedHandler();
    void OnGameStartedHandler();
    void OnGameSucceededHandler();
    void OnGameFailedHandler();
    void OnLevelProceededHandler();
    void OnLevelRetriedHandler();
    void OnCurrencyIncreasedHandler(int amount, bool isAnimated);

private:
    void BroadcastChange(GameState state);
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::Managers
