#pragma once
// The offline-earnings upgrade: each level raises the rate of the money earned while the game
// is closed, up to level 20.
#include "game/economy/UpgradeBase.h"

class OfflineEarningUpgrade : public UpgradeBase {
public:
    /// The highest level.
    static int maxUpgradeIndex;

    /// "等级 L" and "F(L) > F(L + 1)" per minute.
    void SetData() override;
    /// Below the maximum: interactable exactly when affordable; at it: the max panel.
    bool CheckUpgradeAvailable() override;
    /// Buys the next level and raises OnOfflineEarningUpgraded(level, maximum).
    void OnClick() override;
    /// Level x 2.7.
    float GetMultiplierValue(int index) override;
    /// Price once level `level` is reached: (level² x 30 − 20) x 2, rounded up.
    static int PriceFor(int level);
    /// The price at level 1, before the first purchase (economy.json).
    static int FirstCost();

protected:
    const GameData::Scripts::Managers::SaveKey& LevelKey() const override;
    const GameData::Scripts::Managers::SaveKey& CostKey() const override;
    int DefaultCost() const override { return FirstCost(); }
    int CostFor(int level) const override { return PriceFor(level); }
};
