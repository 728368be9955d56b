#pragma once
// The part prize: a part of a random kind at the desk's spawn level, spawned into the box's slot.
#include "game/core/SpawnPart.h"
#include "game/economy/VipItemBase.h"

namespace engine {
class Image;
}
class ModuleDataSO;

class ModuleVipItem : public VipItemBase {
public:
    engine::Image* icon = nullptr;
    SpawnPart randomPart = SpawnPart::Booster;
    const ModuleDataSO* moduleData = nullptr;

    /// "等级 S" and a random kind among the desk's spawn kinds (its icon at level S).
    void Initialize() override;
    void OnEstimatedRangeHandler(float) override {}
    /// Raises OnAddPartVipLootBox(randomPart, slotIndex).
    void ClaimItem(bool isRewarded) override;
};
