#pragma once
// A generic coin-priced upgrade: a value that grows by a ratio with every level and a price
// that grows with it. It keeps its own state in the save store under its name.
#include <string>

class UpgradeElement {
public:
    /// The asset's name: the save keys are the name, name + "Cost" and name + "Level".
    std::string name;
    std::string displayName;
    float elementValue = 0;
    float elementOriginValue = 0;
    float elementIncreaseRatio = 0;
    bool isFixedIncrease = false;
    int upgradeCost = 0;
    int upgradeCostOriginValue = 0;
    float costIncreaseRatio = 0;
    int level = 1;

    /// Reads the saved value, price and level (absent: the asset's value, the original price, 1).
    void OnEnable();
    /// Grows the value and the price, counts the level and saves all three at once.
    void Upgrade();
};
