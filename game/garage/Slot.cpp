/*
 * Shared slot behaviour: looking up a part by type, and turning the slot into one that holds a
 * box.
 */
#include "game/garage/Slot.h"

#include "engine/GameObject.h"
#include "game/garage/DeskController.h"
#include "game/garage/SlotLootBox.h"
#include "game/garage/SlotVipLootBox.h"

void Slot::Initialize(RocketPartType /*rocketPartType*/, int /*level*/) {}

// Parts must be ordered heat shield, fuel tank, booster. Other types give null, and so does a list
// too short: a booster needs at least three entries.
RocketPart* Slot::GetRocketPart(RocketPartType rocketPartType) const {
    size_t i = 0;
    switch (rocketPartType) {
        case RocketPartType::HeatShield:
            i = 0;
            break;
        case RocketPartType::FuelTank:
            i = 1;
            break;
        case RocketPartType::Booster:
            i = 2;
            break;
        default:
            return nullptr;
    }
    return i < Parts.size() ? Parts[i] : nullptr;
}

void Slot::LootBoxSpawn() {
    // The state is set before SaveToPrefs runs, so the desk is saved with the box already in
    // place.
    slotState = RocketPartType::LootBox;
    if (lootBox) lootBox->gameObject()->SetActive(true);
    if (DeskController* desk = DeskController::Current()) desk->SaveToPrefs();
}

void Slot::VipLootBoxSpawn() {
    slotState = RocketPartType::VipLootBox;
    if (vipLootBox) vipLootBox->gameObject()->SetActive(true);
    if (DeskController* desk = DeskController::Current()) desk->SaveToPrefs();
}
