#pragma once
// The saved record of one blueprint and its text form in the save store.
#include <string>

struct BlueprintData {
    /// Blueprint level; 0 = never upgraded.
    int level = 0;
    /// Bonus in percent at the current level.
    int power = 0;
    /// Stars put in since the last level-up.
    int stars = 0;
    /// Stars needed for the next level-up (at least 1).
    int maxStars = 1;

    /// Largest value a member may hold; bigger saved values are damage, and growth stops here so
    /// a star can never overflow a member.
    static constexpr int kMaxValue = 1000000000;

    /// The record as the save store keeps it: {"level":L,"power":P,"stars":S,"maxStars":M}.
    std::string ToJson() const;
    /// Reads a saved record. Text that is not such an object, or members that are missing, not
    /// whole numbers or out of range (negative, maxStars below 1, above kMaxValue) are logged
    /// (with `source`, the save key) and read as the member's default; false when anything of
    /// the text had to be replaced.
    static bool FromJson(const std::string& text, const std::string& source, BlueprintData& out);

    bool operator==(const BlueprintData&) const = default;
};
