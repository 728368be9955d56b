#pragma once
// The income upgrade: each level raises the factor on the money every flight earns. It has no
// ceiling; its purchase during the tutorial's last step ends the tutorial.
#include "game/economy/UpgradeBase.h"

class IncomeUpgrade : public UpgradeBase {
public:
    /// "等级 L" and "xF(L) > F(L + 1)".
    void SetData() override;
    /// Interactable exactly when the diamonds cover the price.
    bool CheckUpgradeAvailable() override;
    /// Buys the next level and raises OnIncomeUpgraded.
    void OnClick() override;
    /// Level x 4.5.
    float GetMultiplierValue(int index) override;
    /// Price once level `level` is reached: (level² x 30 − 20) x 4, rounded up.
    static int PriceFor(int level);
    /// The price at level 1, before the first purchase (economy.json).
    static int FirstCost();

protected:
    const GameData::Scripts::Managers::SaveKey& LevelKey() const override;
    const GameData::Scripts::Managers::SaveKey& CostKey() const override;
    int DefaultCost() const override { return FirstCost(); }
    int CostFor(int level) const override { return PriceFor(level); }
};
