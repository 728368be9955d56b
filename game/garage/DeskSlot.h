#pragma once
// A cell of the desk: holds one of its three part objects, a loot box, a VIP box, or nothing.
#include "engine/Canvas.h"
#include "game/rocket/Slot.h"

class DeskSlot : public Slot {
public:
    engine::Canvas* levelCanvas = nullptr;

    /// Shows `kind` at `level`; a kind without a part object hides all three parts.
    void Initialize(RocketPartType rocketPartType, int level) override;
    /// Puts a loot box into this slot (the desk saves itself after it).
    void LootBoxSpawn();
    /// Puts a VIP loot box into this slot (the desk saves itself after it).
    void VipLootBoxSpawn();
    void Awake() override;
};
