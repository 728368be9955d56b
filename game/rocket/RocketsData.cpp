/*
 * Computes rocket prices and reads and writes the per-rocket flags. Each flag getter goes to the
 * save, under a prefix plus the rocket's index, and the setters write both the save and the
 * matching field. Prices depend on the factor held in each record, which keeps its earlier value
 * until the delayed copy scheduled by OnEnable has run.
 */
#include "game/rocket/RocketsData.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Tweens.h"
#include "game/core/RemoteVariable.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;

namespace {

SaveKey Key(const SaveKey& prefix, int index) {
    return prefix + index;
}

}  // namespace

int64_t RocketData::RocketCost() const {
    if (index < 2) return rocketCost;
    // From index 2 on, a base of 5 with factor 0.5 gives 2.5 and costs 2, while a base of 7 gives
    // 3.5 and costs 4.
    const float price = _rocketsCostMultiplier * static_cast<float>(rocketCost);
    // rint rounds halves to even in the default rounding mode (2.5 -> 2).
    return static_cast<int64_t>(std::rint(static_cast<double>(price)));
}

bool RocketData::IsUnlocked() const {
    return SaveManager::GetInt(Key(SaveManager::is_rocket_unlocked_, index), 0) == 1;
}

void RocketData::SetIsUnlocked(bool value) const {
    // The field only mirrors the last write; IsUnlocked does not consult it.
    isUnlocked = value;
    SaveManager::SetInt(Key(SaveManager::is_rocket_unlocked_, index), value ? 1 : 0);
}

bool RocketData::IsEquipped() const {
    // The default of 1 for rocket 0 gives a fresh save one owned rocket.
    return SaveManager::GetInt(Key(SaveManager::is_rocket_equipped_, index), index == 0 ? 1 : 0) ==
           1;
}

void RocketData::SetIsEquipped(bool value) const {
    isEquipped = value;
    SaveManager::SetInt(Key(SaveManager::is_rocket_equipped_, index), value ? 1 : 0);
}

bool RocketData::IsNew() const {
    return SaveManager::GetInt(Key(SaveManager::is_rocket_new_, index), 0) == 1;
}

void RocketData::SetIsNew(bool value) const {
    isNew = value;
    SaveManager::SetInt(Key(SaveManager::is_rocket_new_, index), value ? 1 : 0);
}

const RocketData* RocketsData::At(int index) const {
    // Tested first because falling back to index 0 needs at least one record.
    if (data.empty()) return nullptr;
    if (index < 0 || index >= Count()) {
        engine::Log::Warn(
            engine::Format("rocket index %d outside 0..%d; rocket 0 used", index, Count() - 1));
        index = 0;
    }
    return &data[static_cast<size_t>(index)];
}

void RocketsData::OnEnable(const engine::Lifetime* link) const {
    // The callback holds a plain `this`, so the catalogue must outlive the call or the link must
    // end it first.
    engine::TweenHandle call = engine::Tweens::DelayedCall(
        1.f, [this] { CopyRemoteMultiplier(); }, true);
    if (link) call->SetLink(link);
}

void RocketsData::CopyRemoteMultiplier() const {
    if (!rocketsCostMultiplier) return;
    const float factor = rocketsCostMultiplier->value();
    for (const RocketData& r : data) r._rocketsCostMultiplier = factor;
}
