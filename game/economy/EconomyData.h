#pragma once
// The economy's designer values (game/content/data/economy.json): what a flight pays for its
// score in money and in diamonds, the income-upgrade curve, and how far each part level
// carries the rocket.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"

class EconomyData {
public:
    /// The process's economy data, read from economy.json in the content directory the first
    /// time it is asked for (and again when the content directory changes). A missing or
    /// damaged file or entry is logged and replaced by built-in values.
    static const EconomyData& Shared();

    /// economy.json from `dir`.
    static EconomyData Load(const std::filesystem::path& dir);
    /// The economy data from JSON text; `source` names it in log lines.
    static EconomyData Parse(const std::string& text, const std::string& source);
    /// The built-in values (used for anything the file lacks).
    static EconomyData BuiltIn();

    /// Flight score to money.
    const engine::AnimationCurve& DollarCurve() const { return dollarCurve; }
    /// Flight score to diamonds per unit of money.
    const engine::AnimationCurve& DiamondCurve() const { return diamondCurve; }
    /// Earnings over the income-upgrade level (kept for the designers; income is linear).
    const engine::AnimationCurve& EarningsUpgradeCurve() const { return earningsUpgradeCurve; }
    /// Distance each part level adds, indexed by level 0..23 (0 = empty mount).
    const std::vector<float>& ModuleLevelImpacts() const { return moduleLevelImpacts; }

private:
    engine::AnimationCurve dollarCurve;
    engine::AnimationCurve diamondCurve;
    engine::AnimationCurve earningsUpgradeCurve;
    std::vector<float> moduleLevelImpacts;
};
