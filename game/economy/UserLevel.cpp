/*
 * Keeps the player's level and experience in the save and turns experience into levels through a
 * table of cumulative thresholds. AddExperience goes through SetExperience, which stores the total
 * and then steps the level up with SetLevel until the next threshold is out of reach. The getters
 * read the save, while the static fields just hold the last values written. Setting a new table
 * raises no level by itself; that waits for the next SetExperience.
 */
#include "game/economy/UserLevel.h"

#include <limits>
#include <string>

#include "engine/Log.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

namespace {

std::vector<int64_t>& Table() {
    static std::vector<int64_t> table = UserLevel::BuiltInRequireExp();
    return table;
}

}  // namespace

std::vector<int64_t> UserLevel::BuiltInRequireExp() {
    return {6000LL,        30000LL,       360000LL,      1500000LL,     10000000LL,   100000000LL,
            200000000LL,   500000000LL,   800000000LL,   1000000000LL,  1300000000LL, 1600000000LL,
            1900000000LL,  2200000000LL,  2800000000LL,  4000000000LL,  6000000000LL, 9000000000LL,
            13000000000LL, 17000000000LL, 21000000000LL, 25000000000LL, 30000000000LL};
}

const std::vector<int64_t>& UserLevel::RequireExp() {
    return Table();
}

int UserLevel::MaxLevel() {
    return static_cast<int>(Table().size());
}

// Equal neighbours are refused as well as falling ones: {100, 100} leaves the old table in force,
// {100, 200} replaces it.
void UserLevel::SetRequireExp(std::vector<int64_t> table) {
    if (table.empty()) return;
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i] <= table[i - 1]) return;
    Table() = std::move(table);
}

int UserLevel::level = 0;
int64_t UserLevel::experience = 0;

int UserLevel::GetLevel() {
    const int stored = SaveManager::GetInt(SaveManager::UserLevel, 0);
    const int top = MaxLevel();
    if (stored < 0 || stored > top) {
        engine::Log::Warn("UserLevel: saved level " + std::to_string(stored) + " is outside 0.." +
                          std::to_string(top) + "; reading it as " +
                          std::to_string(stored < 0 ? 0 : top));
        return stored < 0 ? 0 : top;
    }
    return stored;
}

void UserLevel::SetLevel(int value) {
    level = value;
    SaveManager::SetInt(SaveManager::UserLevel, value);
    EventManager::OnUserLevelChanged.Raise(value);
}

int64_t UserLevel::GetExperience() {
    const int64_t stored = SaveManager::GetLong(SaveManager::UserExp, 0);
    return stored < 0 ? 0 : stored;
}

void UserLevel::SetExperience(int64_t value) {
    experience = value;
    SaveManager::SetLong(SaveManager::UserExp, value);
    const std::vector<int64_t>& table = RequireExp();
    // With the built-in table, 30000 at level 0 passes 6000, then 30000 itself, and stops at level
    // 2 below 360000: two level events, then one experience event.
    for (int current = GetLevel();
         current < MaxLevel() && experience >= table[static_cast<size_t>(current)];
         current = GetLevel())
        SetLevel(current + 1);
    EventManager::OnUserExperienceChanged.Raise(experience);
}

void UserLevel::AddExperience(int64_t gain) {
    const int64_t now = GetExperience();
    const int64_t max = std::numeric_limits<int64_t>::max();
    // Compares with max - gain because now + gain could itself overflow, which is undefined for
    // signed integers.
    SetExperience(gain > 0 && now > max - gain ? max : now + gain);
}

int64_t UserLevel::RequirementOfCurrentLevel() {
    const int current = GetLevel();
    const int top = MaxLevel();
    // The top level equals the table's size and has no entry of its own: level 23 of the built-in
    // table reads index 22.
    return RequireExp()[static_cast<size_t>(current < top ? current : top - 1)];
}
