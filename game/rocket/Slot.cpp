/*
 * Provides the base slot's behaviour: Initialize shows nothing, and a part kind maps to a fixed
 * position in Parts.
 */
#include "game/rocket/Slot.h"

#include "engine/GameObject.h"

void Slot::Initialize(RocketPartType /*rocketPartType*/, int /*level*/) {}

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
    // A list shorter than three gives null for the missing kinds instead of reading past its end.
    return i < Parts.size() ? Parts[i] : nullptr;
}
