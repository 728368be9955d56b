#pragma once
// What the three diamond upgrades of the upgrade popup share: the button with its level, effect
// and price labels, the live value that receives the upgrade's factor, and the cost and max
// panels. Levels and costs live only in the save store; each upgrade reads them on demand.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "game/core/LiveValue.h"
#include "game/core/SaveKey.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace Orrinth::Scripts::Managers {
class CurrencyManager;
}

class UpgradeBase : public engine::Component {
public:
    Orrinth::Scripts::Managers::CurrencyManager* currencyManager = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::Text* upgradeButtonLevelText = nullptr;
    engine::Text* infoText = nullptr;
    engine::Text* costText = nullptr;
    FloatValue* multiplier = nullptr;
    engine::GameObject* costPanel = nullptr;
    engine::GameObject* maxPanel = nullptr;

    /// Shows the stored level, the current and next effect and the stored price.
    virtual void SetData() = 0;
    /// Makes the button interactable exactly when the upgrade can be bought now; returns that.
    virtual bool CheckUpgradeAvailable() = 0;
    /// Buys the next level when the diamonds cover it; always refreshes and lets every
    /// diamond-priced control recheck itself.
    virtual void OnClick() = 0;
    /// The factor the upgrade gives at `index`.
    virtual float GetMultiplierValue(int index) = 0;
    /// Swaps the price for the "maximum reached" panel.
    void SetMax();
    /// A tap on the greyed-out button: says why (the maximum is reached, or how many diamonds
    /// are missing).
    void ExplainRefused();
    /// The toast of an upgrade at its maximum.
    static constexpr const char* kMaxText = "upgrade.maxed";  // string id

    /// The stored level (at least 1).
    int Level() const;
    /// The stored price of the next level (never negative).
    int Cost() const;

    void OnAnyUpgradeHappenedBasedDiamondCurrencyHandler();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// A float cost rounded up into the int range (prices grow without bound for income).
    static int CeilToIntClamped(double value);
    /// A factor as "N1" writes it: one decimal, thousands grouped with ",".
    static std::string FormatN1(float value);
    /// A float's shortest round-trip text ("54", "2.7").
    static std::string Shortest(float value);

protected:
    /// The level's currency manager, found once through its instance.
    Orrinth::Scripts::Managers::CurrencyManager* Money();
    /// Save keys and defaults of the level and the price.
    virtual const GameData::Scripts::Managers::SaveKey& LevelKey() const = 0;
    virtual const GameData::Scripts::Managers::SaveKey& CostKey() const = 0;
    virtual int DefaultCost() const = 0;
    /// The price once level `level` is reached.
    virtual int CostFor(int level) const = 0;

    /// Whether the diamonds cover the stored price, shown on the button.
    bool CheckAffordable();
    /// Whether the diamonds cover `cost`.
    bool CanAfford(int cost);
    /// Takes `cost`, raises the stored level by one, stores and shows the next price and sets
    /// the factor; returns the new level.
    int AdvanceLevel(int cost);
    /// After a click, bought or not: refresh and tell every diamond-priced control.
    void FinishClick();

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
