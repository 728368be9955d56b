#pragma once
// The player's money as the garage, the desk and the tutorial spend and earn it. The economy's
// currency manager is the level's wallet; the scene builder hands it to whoever pays or is paid.
#include <cstdint>
#include <string>

#include "engine/Component.h"

class Wallet : public engine::Component {
public:
    /// Whether the money balance covers `amount`.
    virtual bool CheckCurrencyIsAvailable(int64_t amount) const = 0;
    /// Takes money (the caller has checked the balance).
    virtual void DecreaseCurrency(int64_t amount) = 0;
    /// Adds money; also counts it for the flight while the game is in Ingame.
    virtual void IncreaseCurrency(int64_t amount, bool isAnimated) = 0;
    /// The toast of a price the money does not cover: "金币不足，还差 " + the lettered shortfall.
    virtual std::string MoneyShortText(int64_t price) const = 0;
    /// Sets the money back to the designers' starting amount, as a new player has it.
    virtual void ResetToStartingMoney() = 0;
};
