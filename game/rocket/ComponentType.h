#pragma once
// Keys the per-planet level caps of the three part kinds.
#include <cstdint>

enum class ComponentType : int32_t {
    Booster = 0,
    FuelTank = 1,
    HeatShield = 2,
};
