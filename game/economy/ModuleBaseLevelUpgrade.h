#pragma once
// The module base level upgrade: each level raises by one the level of the parts the desk
// spawns, up to the highest merge level.
#include "game/economy/UpgradeBase.h"

class DeskController;

class ModuleBaseLevelUpgrade : public UpgradeBase {
public:
    ModuleBaseLevelUpgrade();

    /// The highest level: the highest merge level when the upgrade was made.
    int _maxUpgradeIndex;

    /// "等级 L" and "等级 S > S + 1" with S the desk's spawn level.
    void SetData() override;
    /// Below the maximum: interactable exactly when affordable; at it: the max panel.
    bool CheckUpgradeAvailable() override;
    /// Buys the next level, raises the desk's spawn level and OnModuleBaseLevelUpgraded.
    void OnClick() override;
    /// Level x 2.7.
    float GetMultiplierValue(int index) override;
    /// Price once level `level` is reached: level^2.1 x 1920, rounded up.
    static int PriceFor(int level);
    /// The price at level 1, before the first purchase (economy.json).
    static int FirstCost();

protected:
    const GameData::Scripts::Managers::SaveKey& LevelKey() const override;
    const GameData::Scripts::Managers::SaveKey& CostKey() const override;
    int DefaultCost() const override { return FirstCost(); }
    int CostFor(int level) const override { return PriceFor(level); }

private:
    static DeskController* Desk();
    static int SpawnLevel();
};
