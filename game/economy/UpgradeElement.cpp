#include "game/economy/UpgradeElement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

void UpgradeElement::OnEnable() {
    upgradeCost = SaveManager::GetInt(SaveKey(name + "Cost"), upgradeCostOriginValue);
    level = SaveManager::GetInt(SaveKey(name + "Level"), 1);
    // The grown value is saved with every level; without reading it back a restart would keep
    // the level and the price but lose what they bought.
    elementValue = SaveManager::GetFloat(SaveKey(name), elementValue);
    if (upgradeCost < 0) {
        engine::Log::Warn(engine::Format("saved %sCost %d is negative; %d used", name.c_str(),
                                         upgradeCost, upgradeCostOriginValue));
        upgradeCost = std::max(0, upgradeCostOriginValue);
    }
}

void UpgradeElement::Upgrade() {
    elementValue += (isFixedIncrease ? elementOriginValue : elementValue) * elementIncreaseRatio;
    // The price grows geometrically: in 64 bits, rounded halves to even, kept within int.
    const double step =
        std::nearbyint(static_cast<double>(costIncreaseRatio * static_cast<float>(upgradeCost)));
    const double next = static_cast<double>(upgradeCost) + (step == step ? step : 0.0);
    upgradeCost = static_cast<int>(
        std::clamp(next, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    if (level < std::numeric_limits<int>::max()) ++level;
    SaveManager::SetFloat(SaveKey(name), elementValue);
    SaveManager::SetInt(SaveKey(name + "Cost"), upgradeCost);
    SaveManager::SetInt(SaveKey(name + "Level"), level);
    SaveManager::Save();
}
