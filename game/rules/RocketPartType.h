#pragma once
// Part kinds and desk-slot states share one enumeration.
#include <cstdint>
#include <string>
#include <string_view>

enum class RocketPartType : int32_t {
    Empty = 0,
    HeatShield = 1,
    FuelTank = 2,
    Booster = 3,
    Sell = 4,
    LootBox = 5,
    Star = 6,
    VipLootBox = 7,
};

/// The enumerator's name ("Empty"), or the number for a value outside the enumeration.
inline std::string ToString(RocketPartType v) {
    switch (v) {
        case RocketPartType::Empty:
            return "Empty";
        case RocketPartType::HeatShield:
            return "HeatShield";
        case RocketPartType::FuelTank:
            return "FuelTank";
        case RocketPartType::Booster:
            return "Booster";
        case RocketPartType::Sell:
            return "Sell";
        case RocketPartType::LootBox:
            return "LootBox";
        case RocketPartType::Star:
            return "Star";
        case RocketPartType::VipLootBox:
            return "VipLootBox";
    }
    return std::to_string(static_cast<int32_t>(v));
}

/// The enumeration's own name.
inline const char* EnumName(RocketPartType) {
    return "RocketPartType";
}

/// Reads an enumerator's name or its number; false when the text names none.
inline bool TryParse(std::string_view text, RocketPartType& out) {
    if (text == "Empty" || text == "0") return out = RocketPartType::Empty, true;
    if (text == "HeatShield" || text == "1") return out = RocketPartType::HeatShield, true;
    if (text == "FuelTank" || text == "2") return out = RocketPartType::FuelTank, true;
    if (text == "Booster" || text == "3") return out = RocketPartType::Booster, true;
    if (text == "Sell" || text == "4") return out = RocketPartType::Sell, true;
    if (text == "LootBox" || text == "5") return out = RocketPartType::LootBox, true;
    if (text == "Star" || text == "6") return out = RocketPartType::Star, true;
    if (text == "VipLootBox" || text == "7") return out = RocketPartType::VipLootBox, true;
    return false;
}
