#pragma once
// Money and diamonds: the balances, what the flight that just ended earned, the multiplied
// earnings after a rewarded video, the short amount text every label uses and the flight of
// coin icons to the balance display.
#include <cstdint>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/core/LiveValue.h"
#include "game/core/RemoteVariable.h"
#include "game/core/Subscriptions.h"
#include "game/core/Wallet.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine
class EconomyData;
class GameStateVariable;
class RocketController;

namespace Orrinth::Scripts::Managers {

class CurrencyManager : public Wallet {
public:
    RemoteFloatSO* remoteEarningsMultiplier = nullptr;
    RemoteFloatSO* remoteDiamondMultiplier = nullptr;
    LongValue* totalCurrency = nullptr;
    LongValue* totalDiamond = nullptr;
    LongValue* currencyForLevel = nullptr;
    LongValue* diamondForLevel = nullptr;
    LongValue* bonusForLevel = nullptr;
    IntValue* currentScore = nullptr;
    FloatValue* incomeMultiplier = nullptr;
    GameStateVariable* gameState = nullptr;
    const EconomyData* economyData = nullptr;
    engine::AnimationCurve firstMoveCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve lastMoveCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve xMoveCurve;
    engine::Prefab moneyImage;
    engine::Prefab diamondImage;
    engine::RectTransform* totalMoneyRectTransform = nullptr;
    engine::Canvas* UIRoot = nullptr;
    float diamondMultiply = 1;
    float dollarMultiply = 1;

    /// The running currency manager, published when it is created.
    static CurrencyManager* Instance;

    /// Adds money; also counts it for the flight while the game is in Ingame.
    void IncreaseCurrency(int64_t amount, bool isAnimated) override;
    /// Takes money (the caller has checked the balance).
    void DecreaseCurrency(int64_t amount) override;
    /// Adds diamonds.
    void IncreaseDiamond(int64_t amount);
    /// Takes diamonds (the caller has checked the balance).
    void DecreaseDiamond(int64_t amount);
    /// Whether the money balance covers `amount`.
    bool CheckCurrencyIsAvailable(int64_t amount) const override;
    /// Whether the diamond balance covers `amount`.
    bool CheckDiamondIsAvailable(int amount) const;
    /// Sets the money back to its starting value (the asset's default) and announces the balance.
    void ResetToStartingMoney() override;
    /// Clears the flight's amounts when the player leaves the result (already in the balance).
    void ClaimCurrencyForLevel(bool isAnimated);
    /// Clears the flight's amounts.
    void ResetCurrencyForLevel();
    /// Pays the flight's money and diamonds again, so they come to `multiplier` times.
    void MultiplyLastEarnings(int multiplier);
    /// The short text of an amount: 1234 -> "1.23K" (K M B T Q, truncated, never rounded);
    /// a negative amount reads as its size after "-"; 10^18 and more stay with Q ("1000.00Q"), so
    /// no amount gives an empty text.
    static std::string GetLetteredCurrency(int64_t longValue);
    /// How many coin icons fly for `amount`.
    static int CoinIconCount(int64_t amount);
    /// The coin flight: icons burst out of `insPos`, then fly into `targetTransform` (where the
    /// target was last seen, should it go away mid-flight). Touches no manager, so any
    /// component that outlives the scene may run it.
    static engine::Routine GetMoneyAnim(int64_t money, engine::Vec2 insPos, engine::Prefab image,
                                        engine::RectTransform* targetTransform,
                                        engine::AnimationCurve firstMove,
                                        engine::AnimationCurve move, engine::AnimationCurve xMove,
                                        engine::Canvas* parentCanvas, float duration,
                                        float secondDuration);

    /// The toast of a price the money does not cover: "金币不足，还差 " + the lettered shortfall.
    std::string MoneyShortText(int64_t price) const override;
    /// The same for a diamond price: "钻石不足，还差 " + the shortfall.
    std::string DiamondShortText(int64_t price) const;

    /// The money balance (0 before the values are wired).
    int64_t Money() const;
    /// The diamond balance.
    int64_t Diamonds() const;

    void OnGameSucceededHandler();
    void OnGameStartedHandler();
    void OnRocketLandedPlanetHandler(RocketController* rocketController, int planetIndex);
    void OnCurrencyIncreasedAnimationHandler(int64_t amount, engine::Vec3 position, bool isMoney);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreditFlightEarnings();
    Orrinth::Core::Subscriptions _subscriptions;
};

}  // namespace Orrinth::Scripts::Managers

// The managers of the garage and the flow name it without its namespace.
using Orrinth::Scripts::Managers::CurrencyManager;
