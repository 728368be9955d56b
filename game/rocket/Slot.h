#pragma once
// A place that holds a part: a desk slot, a rocket mount or the sell slot.
#include <vector>

#include "engine/Component.h"
#include "game/rocket/RocketPartType.h"

class RocketPart;
class SlotLootBox;
class SlotVipLootBox;
class SlotStar;

class Slot : public engine::Component {
public:
    RocketPartType slotState = RocketPartType::Empty;
    /// On a desk slot: heat shield, fuel tank, booster, in that order.
    std::vector<RocketPart*> Parts;
    RocketPart* slotPart = nullptr;
    SlotLootBox* lootBox = nullptr;
    SlotVipLootBox* vipLootBox = nullptr;
    SlotStar* slotStar = nullptr;

    /// Shows the given kind and level in this slot.
    virtual void Initialize(RocketPartType rocketPartType, int level);
    /// The part object for a kind (null for a kind that is no part, or a missing object).
    RocketPart* GetRocketPart(RocketPartType rocketPartType) const;
    /// Whether this is a mount on the rocket (a desk slot or the sell slot is not).
    virtual bool IsRocketMount() const { return false; }
};
