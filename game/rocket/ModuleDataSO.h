#pragma once
// The per-level data of the three part kinds. Entry i describes level i + 1. Lookups take a
// level and never index out of range: a level outside the list is logged and clamped.
#include <vector>

#include "game/rocket/BoosterSO.h"
#include "game/rocket/FuelTankSO.h"
#include "game/rocket/HeatShieldSO.h"
#include "game/rocket/LevelBasedTransforms.h"
#include "game/rocket/RocketPartType.h"

class ModuleDataSO {
public:
    /// The most part levels content may define: every per-level list is sized from the file's
    /// "topLevel", and this bounds it (a level label holds two digits).
    static constexpr int kMaxLevels = 99;

    /// The highest part level: merges stop there and its label reads "满". It is also the number
    /// of levels every list below holds (modules.json "topLevel", 1 to kMaxLevels, checked on
    /// load; the loader sets it).
    int topLevel = 0;
    /// How long the cockpit's free part (one level above the bought ones) is offered before
    /// another kind takes its place (modules.json "freePartOfferSeconds", 1 to 3600).
    float freePartOfferSeconds = 10;
    std::vector<HeatShieldSO> heatShieldData;
    std::vector<FuelTankSO> fuelTankData;
    std::vector<BoosterSO> boosterData;
    /// Where each kind sits on a desk slot per level (index level - 1); the scene builder copies
    /// these into every desk part's levelBasedTransforms.
    std::vector<LevelBasedTransforms> heatShieldDesk, fuelTankDesk, boosterDesk;

    /// The desk placements of a part kind (empty for a kind that is no part).
    const std::vector<LevelBasedTransforms>& DeskPlacements(RocketPartType kind) const;

    /// The heat shield entry of `level` (clamped into the list; a built-in entry when empty).
    const HeatShieldSO& HeatShield(int level) const;
    /// The fuel tank entry of `level` (clamped into the list; a built-in entry when empty).
    const FuelTankSO& FuelTank(int level) const;
    /// The booster entry of `level` (clamped into the list; a built-in entry when empty).
    const BoosterSO& Booster(int level) const;

    /// The list index for `level` in a list of `count` entries: level - 1, clamped to the list
    /// (logged when it had to clamp); -1 for an empty list.
    static int IndexFor(int level, int count, const char* kind);

    /// The process's part data: what the content loader handed in with SetShared (the game's
    /// modules.json); until then no levels, so every lookup logs and gets a built-in entry.
    static ModuleDataSO& Shared();
    /// Replaces the process's part data (tests and the loader use it).
    static void SetShared(ModuleDataSO data);
};
