/*
 * Turns flow events into game states. Each handler picks a state and passes it to BroadcastChange,
 * which stores it in the shared variable and raises OnGameStateChanged. Leaving a result takes a
 * second pass: Pregame raises OnGameStarted, whose handler here calls BroadcastChange again with
 * Ingame. Proceeding claims the level's currency and retrying resets it, in both cases before the
 * state moves.
 */
#include "game/flow/GameManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/core/EventManager.h"
#include "game/economy/CurrencyManager.h"

namespace Orrinth::Scripts::Managers {

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

GameManager* GameManager::instance = nullptr;

void GameManager::Awake() {
    _subscriptions +=
        EventManager::OnGameLoaded.Subscribe(Bind<&GameManager::OnGameLoadedHandler>(this));
    _subscriptions +=
        EventManager::OnGameStarted.Subscribe(Bind<&GameManager::OnGameStartedHandler>(this));
    _subscriptions +=
        EventManager::OnGameSucceeded.Subscribe(Bind<&GameManager::OnGameSucceededHandler>(this));
    _subscriptions +=
        EventManager::OnGameFailed.Subscribe(Bind<&GameManager::OnGameFailedHandler>(this));
    _subscriptions +=
        EventManager::OnLevelProceeded.Subscribe(Bind<&GameManager::OnLevelProceededHandler>(this));
    _subscriptions +=
        EventManager::OnLevelRetried.Subscribe(Bind<&GameManager::OnLevelRetriedHandler>(this));
    _subscriptions += EventManager::OnCurrencyIncreased.Subscribe(
        Bind<&GameManager::OnCurrencyIncreasedHandler>(this));
    instance = this;
    engine::Application::sleepTimeout = -1;
    engine::Application::targetFrameRate = 60;
}

void GameManager::OnDestroy() {
    // The test matters when another manager's Awake has already replaced the pointer: destroying
    // this one must not clear the newer one.
    if (instance == this) instance = nullptr;
}

void GameManager::OnGameLoadedHandler() {}
void GameManager::OnGameStartedHandler() {
    BroadcastChange(GameState::Ingame);
}
void GameManager::OnGameSucceededHandler() {
    BroadcastChange(GameState::Success);
}
void GameManager::OnGameFailedHandler() {
    BroadcastChange(GameState::Fail);
}

void GameManager::OnLevelProceededHandler() {
    if (auto* money = Money())
        money->ClaimCurrencyForLevel(false);
    else
        engine::Log::Warn("level proceeded with no currency manager in the scene; nothing claimed");
    BroadcastChange(GameState::Pregame);
}

void GameManager::OnLevelRetriedHandler() {
    if (auto* money = Money())
        money->ResetCurrencyForLevel();
    else
        engine::Log::Warn("level retried with no currency manager in the scene; nothing reset");
    BroadcastChange(GameState::Pregame);
}

// The event's animation flag is ignored; the currency manager is passed false whatever the sender
// asked for.
void GameManager::OnCurrencyIncreasedHandler(int amount, bool) {
    if (auto* money = Money())
        money->IncreaseCurrency(amount, false);
    else
        engine::Log::Warn(
            engine::Format("currency increase of %d with no currency manager; dropped", amount));
}

void GameManager::BroadcastChange(GameState state) {
    // Leaving a result goes through OnGameStarted, so it always ends in Ingame.
    if (state == GameState::Pregame) {
        EventManager::OnGameStarted.Raise();
        return;
    }
    // The variable changes before the event goes out, so a listener that reads it sees the new
    // state.
    if (stateVariable) stateVariable->ChangeStateTo(state);
    EventManager::OnGameStateChanged.Raise(state);
}

// The result is null while no currency manager is registered, so callers must test it.
CurrencyManager* GameManager::Money() {
    if (!_money) _money = CurrencyManager::Instance;
    return _money.get();
}

}  // namespace Orrinth::Scripts::Managers
