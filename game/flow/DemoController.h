/*
 * Static shortcuts that raise game-flow events directly, so their subscribers react without the
 * game having to reach that point; the class keeps no state and needs no instance.
 */
#pragma once
// Developer entry points, each raising one flow event.
#include "game/core/EventManager.h"

namespace Orrinth::Scripts {

class DemoController {
public:
    static void LoadGame() { Orrinth::Manager::EventManager::OnGameLoaded.Raise(); }
    static void StartGame() { Orrinth::Manager::EventManager::OnGameStarted.Raise(); }
    static void SucceedGame() { Orrinth::Manager::EventManager::OnGameSucceeded.Raise(); }
    static void FailGame() { Orrinth::Manager::EventManager::OnGameFailed.Raise(); }
    static void ProceedToNextLevel() { Orrinth::Manager::EventManager::OnLevelProceeded.Raise(); }
    static void IncreaseCurrencyBy50() {
        // Only announces the amount; adding the 50 is left to the subscribers.
        Orrinth::Manager::EventManager::OnCurrencyIncreased.Raise(50, false);
    }
    static void IncreaseCurrencyBy50Animated() {}
};

}  // namespace Orrinth::Scripts
