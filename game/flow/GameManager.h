#pragma once
// The game's state machine: flow events move the shared state and announce it.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/GameStateVariable.h"
#include "game/core/Subscriptions.h"

namespace Orrinth::Scripts::Managers {

class CurrencyManager;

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
    /// The level's currency manager, found through its instance and kept while it lives (the
    /// game manager outlives a level scene, so a new level's manager is found again).
    CurrencyManager* Money();

    engine::Ref<CurrencyManager> _money;
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::Managers
