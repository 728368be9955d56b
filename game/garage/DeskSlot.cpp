/*
 * Switches a desk cell between its part objects and boxes by activating objects that already
 * exist, while slotState records what the cell holds.
 */
#include "game/garage/DeskSlot.h"

#include "engine/GameObject.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotVipLootBox.h"
#include "game/rocket/RocketPart.h"

void DeskSlot::Awake() {
    for (RocketPart* p : Parts)
        if (p) p->mySlot = this;
}

void DeskSlot::Initialize(RocketPartType rocketPartType, int level) {
    // The level canvas follows the kind alone, so it goes off only for Empty.
    if (levelCanvas) levelCanvas->SetEnabled(rocketPartType != RocketPartType::Empty);
    slotState = rocketPartType;
    slotPart = GetRocketPart(rocketPartType);
    if (slotPart) {
        // Only the part of the held kind is shown; the other two stay hidden.
        for (RocketPart* p : Parts)
            if (p && p != slotPart) p->gameObject()->SetActive(false);
        // Level 0 keeps the part object hidden although slotPart still points to it.
        slotPart->gameObject()->SetActive(level != 0);
        slotPart->Initialize(level);
    } else {
        for (RocketPart* p : Parts)
            if (p) p->gameObject()->SetActive(false);
    }
}

void DeskSlot::LootBoxSpawn() {
    // Leaving the Empty state is what stops the desk from choosing this slot again.
    slotState = RocketPartType::LootBox;
    if (lootBox) lootBox->gameObject()->SetActive(true);
}

void DeskSlot::VipLootBoxSpawn() {
    slotState = RocketPartType::VipLootBox;
    if (vipLootBox) vipLootBox->gameObject()->SetActive(true);
}
