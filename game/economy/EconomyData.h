#pragma once
// The economy's designer values (game/content/data/economy.json): what a flight pays for its
// score in money and in diamonds, the income-upgrade curve, how far each part level carries the
// rocket, the prices of parts and upgrades, the factors the upgrades give and the offline
// earnings' range of parts.
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "game/rules/MoneyRules.h"
#include "game/rules/UpgradePrice.h"

class EconomyData {
public:
    /// The process's economy data: what the content loader handed in with SetShared (the
    /// game's economy.json, its impacts covering the part data's levels), the built-in values
    /// until then. The object stays the same, so a pointer to it sees every later hand-in.
    static const EconomyData& Shared();
    /// Replaces the process's economy data (the content loader and tests use it).
    static void SetShared(EconomyData data);

    /// The economy data from JSON text; `source` names it in log lines. A missing or damaged
    /// entry is logged and replaced by its built-in value.
    static EconomyData Parse(const std::string& text, const std::string& source);
    /// The built-in values (used for anything the file lacks).
    static EconomyData BuiltIn();

    /// What a flight pays on top of its curve, the experience it gives and what a sold part
    /// pays (economy.json "earnings").
    struct Earnings {
        rules::EarningsTuning flight;
        /// Experience per metre flown (rounded up) and the sale price's share of the buy price.
        double experienceShare = 0.1;
        double sellShare = 0.8;
    };
    /// The earnings block.
    const Earnings& EarningsTuning() const { return earnings; }
    /// The cumulative experience that leaves each player level (economy.json
    /// "playerLevelExperience": rising whole numbers, one per level).
    const std::vector<int64_t>& PlayerLevelExperience() const { return playerLevelExperience; }

    /// Flight score to money.
    const engine::AnimationCurve& DollarCurve() const { return dollarCurve; }
    /// Flight score to diamonds per unit of money.
    const engine::AnimationCurve& DiamondCurve() const { return diamondCurve; }
    /// Earnings over the income-upgrade level (kept for the designers; income is linear).
    const engine::AnimationCurve& EarningsUpgradeCurve() const { return earningsUpgradeCurve; }
    /// Distance each part level adds, indexed by level from 0 (0 = empty mount).
    const std::vector<float>& ModuleLevelImpacts() const { return moduleLevelImpacts; }
    /// Makes the impacts cover part levels 0..`topLevel` (the part data's top level): a shorter
    /// table is logged and its last value carries the levels above it. The content loader calls it
    /// before it hands the data in.
    void CoverLevels(int topLevel, const std::string& source);

    /// The diamond upgrades: price coefficients and the factor each level gives.
    struct SquareUpgrade {
        rules::SquarePrice price;
        float factorPerLevel = 0;
    };
    struct PowerUpgrade {
        rules::PowerPrice price;
        float factorPerLevel = 0;
    };
    const SquareUpgrade& IncomeUpgrade() const { return incomeUpgrade; }
    const SquareUpgrade& OfflineEarningUpgrade() const { return offlineEarningUpgrade; }
    const PowerUpgrade& ModuleBaseLevelUpgrade() const { return moduleBaseLevelUpgrade; }
    /// The money price of the next part over the part counter.
    const rules::PartPrice& PartPrice() const { return partPrice; }
    /// Four hours away pay this many part prices at offline level 0 ...
    int OfflineMinTakePartCount() const { return offlineMinTakePartCount; }
    /// ... and this many at the top offline level.
    int OfflineMaxTakePartCount() const { return offlineMaxTakePartCount; }

private:
    Earnings earnings;
    std::vector<int64_t> playerLevelExperience;
    SquareUpgrade incomeUpgrade{{20, 30, -20, 4}, 4.5f};
    SquareUpgrade offlineEarningUpgrade{{20, 30, -20, 2}, 2.7f};
    PowerUpgrade moduleBaseLevelUpgrade{{3600, 1920, 2.1f}, 2.7f};
    rules::PartPrice partPrice{18, 13, -10};
    int offlineMinTakePartCount = 2;
    int offlineMaxTakePartCount = 4;
    engine::AnimationCurve dollarCurve;
    engine::AnimationCurve diamondCurve;
    engine::AnimationCurve earningsUpgradeCurve;
    std::vector<float> moduleLevelImpacts;
};
