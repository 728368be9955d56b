/*
 * Draws the part prize of a loot box and hands it over on claim. Initialize picks a kind from the
 * desk's kinds and keeps it in randomPart, which both the icon and ClaimItem use, so it has to run
 * before the claim for the card and the prize to agree. The event raised on claim carries the kind
 * and the slot but no level.
 */
#include "game/economy/ModuleVipItem.h"

#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/garage/CockpitManager.h"
#include "game/garage/DeskController.h"
#include "game/garage/DeskSlot.h"
#include "game/rocket/ModuleDataSO.h"
#include "game/rocket/RocketPart.h"
#include "game/services/OrrinthAnalytics.h"

using Orrinth::Manager::EventManager;

void ModuleVipItem::Initialize() {
    DeskController* desk = DeskController::Current();
    const int level = desk ? desk->ModuleSpawnLevel() : 1;
    if (prizeText) prizeText->text = Strings::Format("level.n", {std::to_string(level)});

    std::vector<RocketPartType> kinds;
    if (desk && !desk->moduleTypes.empty()) {
        kinds = desk->moduleTypes;
    } else if (desk && !desk->deskSlots.empty() && desk->deskSlots[0]) {
        // Fallback when the desk lists no kinds: one entry per part in the first slot, so a kind
        // held by two of three parts fills two of the three entries in the draw.
        for (const RocketPart* part : desk->deskSlots[0]->Parts)
            if (part) kinds.push_back(part->rocketPartType);
    }
    if (kinds.empty()) return;
    const RocketPartType kind = kinds[engine::Random::Range(0, static_cast<int>(kinds.size()))];
    switch (kind) {
        case RocketPartType::HeatShield:
            randomPart = SpawnPart::HeatShield;
            break;
        case RocketPartType::FuelTank:
            randomPart = SpawnPart::FuelTank;
            break;
        case RocketPartType::Booster:
            randomPart = SpawnPart::Booster;
            break;
        default:
            return;  // no part: the card stays as it was
    }
    if (icon && moduleData)
        icon->sprite = CockpitManager::IconSprite(randomPart, level, *moduleData);
}

void ModuleVipItem::ClaimItem(bool isRewarded) {
    if (isRewarded)
        OrrinthAnalytics::SendEvent(OrrinthAnalytics::Events::VipBoxClaim,
                                    OrrinthAnalytics::ButtonsParams::VipBoxModule);
    // Raised for rewarded and plain claims alike; only the analytics event depends on isRewarded.
    EventManager::OnAddPartVipLootBox.Raise(randomPart, slotIndex);
}
