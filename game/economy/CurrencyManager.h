#pragma once
// Money and diamonds. This is the game flow's view of it: the per-level amounts are claimed or
// reset between flights, and plain increases are credited.
#include <cstdint>

#include "engine/Component.h"

class CurrencyManager : public engine::Component {
public:
    /// The running currency manager, published when it is created.
    static CurrencyManager* Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// Adds the level's earnings to the balance (doubled when `isDoubled`).
    void ClaimCurrencyForLevel(bool isDoubled);
    /// Clears the per-flight amounts.
    void ResetCurrencyForLevel();
    /// Adds `amount` to the balance.
    void IncreaseCurrency(int64_t amount, bool isAnimated);

    int claims = 0, resets = 0;
    int64_t increased = 0;
};
