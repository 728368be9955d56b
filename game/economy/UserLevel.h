#pragma once
// The player's level and experience. Experience only grows; crossing a threshold of the table
// (economy.json "playerLevelExperience") raises the level (one event per level), and each level
// unlocks the next rocket.
#include <cstdint>
#include <vector>

class UserLevel {
public:
    UserLevel() = delete;

    /// Highest stored level: the table has an entry to leave each level below it.
    static int MaxLevel();
    /// Cumulative experience needed to leave stored level i (the shipped table until the
    /// content sets its own).
    static const std::vector<int64_t>& RequireExp();
    /// Takes the content's table; one that is empty or not rising is refused (the caller has
    /// checked and logged it) and the table stays as it was.
    static void SetRequireExp(std::vector<int64_t> table);
    /// The shipped table (23 levels).
    static std::vector<int64_t> BuiltInRequireExp();

    /// Last values written.
    static int level;
    static int64_t experience;

    /// The stored level (0-based; the shown level is one more). A saved value outside
    /// 0..MaxLevel() is logged and read clamped.
    static int GetLevel();
    /// Stores the level and raises OnUserLevelChanged.
    static void SetLevel(int value);
    /// The stored experience (never negative).
    static int64_t GetExperience();
    /// Stores the experience, levels up while a threshold is reached, then raises
    /// OnUserExperienceChanged.
    static void SetExperience(int64_t value);
    /// Adds `gain` (clamped in 64 bits) to the stored experience.
    static void AddExperience(int64_t gain);
    /// The threshold of the stored level; at the top level the last threshold.
    static int64_t RequirementOfCurrentLevel();
};
