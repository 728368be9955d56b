/*
 * Maps a part level to its list entry and holds the single process-wide data object. The three
 * kind lookups go through Pick, which gets a position from IndexFor and so has a reference to
 * return for whatever level comes in. Those references point into the lists, so one taken from the
 * shared data must not be used after SetShared replaces it.
 */
#include "game/rocket/ModuleDataSO.h"

#include <utility>

#include "engine/Log.h"

namespace {
// Built on the first call, so it exists whenever Shared or SetShared first needs it.
ModuleDataSO& SharedSlot() {
    static ModuleDataSO data;
    return data;
}

template <class T>
const T& Pick(const std::vector<T>& list, int level, const char* kind) {
    // Static so that the returned reference outlives the call; each entry type T has its own.
    static const T fallback{};
    int i = ModuleDataSO::IndexFor(level, static_cast<int>(list.size()), kind);
    return i < 0 ? fallback : list[static_cast<size_t>(i)];
}
}  // namespace

int ModuleDataSO::IndexFor(int level, int count, const char* kind) {
    if (count <= 0) {
        engine::Log::Warn(engine::Format("ModuleData: no %s levels; built-in values used", kind));
        return -1;
    }
    int i = level - 1;
    // With 5 entries, level 0 gives i = -1 and uses level 1, while level 9 gives i = 8 and uses
    // level 5.
    if (i < 0 || i >= count) {
        int clamped = i < 0 ? 0 : count - 1;
        engine::Log::Warn(engine::Format("ModuleData: %s level %d outside 1..%d; level %d used",
                                         kind, level, count, clamped + 1));
        return clamped;
    }
    return i;
}

const HeatShieldSO& ModuleDataSO::HeatShield(int level) const {
    return Pick(heatShieldData, level, "heat shield");
}
const FuelTankSO& ModuleDataSO::FuelTank(int level) const {
    return Pick(fuelTankData, level, "fuel tank");
}
const BoosterSO& ModuleDataSO::Booster(int level) const {
    return Pick(boosterData, level, "booster");
}

const std::vector<LevelBasedTransforms>& ModuleDataSO::DeskPlacements(RocketPartType kind) const {
    static const std::vector<LevelBasedTransforms> none;
    switch (kind) {
        case RocketPartType::HeatShield:
            return heatShieldDesk;
        case RocketPartType::FuelTank:
            return fuelTankDesk;
        case RocketPartType::Booster:
            return boosterDesk;
        default:
            return none;
    }
}

ModuleDataSO& ModuleDataSO::Shared() {
    return SharedSlot();
}

void ModuleDataSO::SetShared(ModuleDataSO data) {
    SharedSlot() = std::move(data);
}
