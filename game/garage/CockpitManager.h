#pragma once
// The garage's control panel: the buy button with its growing price, the free-part button
// paid by a rewarded video (its offer changes every 10 s), and the lift-off button.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/SpawnPart.h"
#include "game/core/Subscriptions.h"
#include "game/core/Wallet.h"
#include "game/rules/UpgradePrice.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine
class ModuleDataSO;

class CockpitManager : public engine::Component {
public:
    /// Seconds one free-part offer stays before another kind is offered, without part data
    /// (the part data's freePartOfferSeconds otherwise).
    static constexpr float kOfferSeconds = 10.f;

    engine::Button* addPartButton = nullptr;
    engine::Text* addPartCostText = nullptr;
    /// The level's money (its currency manager), handed in by the scene builder.
    engine::Ref<Wallet> _currencyManager;
    float _timer = kOfferSeconds;
    engine::Image* timerImage = nullptr;
    engine::Image* rwModuleIcon = nullptr;
    engine::Text* rwModuleText = nullptr;
    const ModuleDataSO* moduleData = nullptr;
    engine::Animator* notReadyAnimator = nullptr;
    SpawnPart _randomPart = SpawnPart::Booster;
    /// Whether the catalogue's rocket `index` is unlocked (the rocket shop answers; until
    /// then every further rocket counts as locked).
    std::function<bool(int)> isRocketUnlocked;

    /// The running cockpit, published when it is created.
    static CockpitManager* Instance;

    /// Number of parts bought or received so far plus one: the saved "add_part_index" (default 1).
    int AddPartIndex() const;
    /// Stores the part counter.
    void SetAddPartIndex(int value);
    /// The part price's coefficients (economy.json's partPrice, set by the scene builder).
    rules::PartPrice partPrice;
    /// Price of the next bought part: the saved "add_part_cost" (default: the first price).
    int AddPartCost() const;
    /// Stores the price and shows it on the buy button.
    void SetAddPartCost(int value);
    /// The price for a part counter: index x index x perIndexSquared + offset, in 64 bits,
    /// kept within 0..int max.
    int PriceFor(int index) const;
    /// Recomputes the price from the part counter.
    void ApplyPartPrice();

    /// Buys a part when the rocket can still improve and the balance covers the price.
    void AddPart();
    /// Seconds one free-part offer stays (modules.json "freePartOfferSeconds").
    float OfferSeconds() const;
    /// Asks for a rewarded video that pays a part one level above the spawn level.
    void FreePart();
    /// Shrinks the panel away and launches the rocket.
    void LiftOff();
    /// Lets the money-priced controls re-check themselves, then (0.1 s later) enables the buy
    /// button exactly when the balance covers the price and the desk has a free slot.
    void CheckUpgradeAvailable();
    /// A tap on the greyed-out buy button: says why (the desk is full, or how much money is
    /// missing).
    void ExplainRefusedBuy();
    /// Whether some part on the rocket is below the merge cap; otherwise tells the player why
    /// no part can be bought.
    bool CheckIsRocketAvailable();
    /// Draws a new free-part offer and restarts its 10 s timer.
    void ResetRewardedButton();
    /// The sprite of a part kind's icon at `level`.
    static std::string IconSprite(SpawnPart kind, int level, const ModuleDataSO& data);

    void OnCurrencyIncreaseHandler();
    void OnRocketModuleChangedHandler();
    void OnRocketEquippedHandler();
    void OnModuleBaseLevelUpgradedHandler();
    void OnLevelRetriedHandler();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnFreePartFinished();
    void CountPart();
    Orrinth::Core::Subscriptions _subscriptions;
};
