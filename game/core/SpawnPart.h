#pragma once
// What a spawn request asks for; the order differs from RocketPartType.
#include <cstdint>
#include <string>
#include <string_view>

enum class SpawnPart : int32_t {
    Random = 0,
    Booster = 1,
    HeatShield = 2,
    FuelTank = 3,
};

/// The enumerator's name ("Random"), or the number for a value outside the enumeration.
inline std::string ToString(SpawnPart v) {
    switch (v) {
        case SpawnPart::Random:
            return "Random";
        case SpawnPart::Booster:
            return "Booster";
        case SpawnPart::HeatShield:
            return "HeatShield";
        case SpawnPart::FuelTank:
            return "FuelTank";
    }
    return std::to_string(static_cast<int32_t>(v));
}

/// The enumeration's own name.
inline const char* EnumName(SpawnPart) {
    return "SpawnPart";
}

/// Reads an enumerator's name or its number; false when the text names none.
inline bool TryParse(std::string_view text, SpawnPart& out) {
    if (text == "Random" || text == "0") return out = SpawnPart::Random, true;
    if (text == "Booster" || text == "1") return out = SpawnPart::Booster, true;
    if (text == "HeatShield" || text == "2") return out = SpawnPart::HeatShield, true;
    if (text == "FuelTank" || text == "3") return out = SpawnPart::FuelTank, true;
    return false;
}
