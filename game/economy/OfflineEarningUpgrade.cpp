/*
 * Sells levels of the offline earnings rate up to maxUpgradeIndex. SetData writes the texts for
 * the current level, CheckUpgradeAvailable sets the button or the max panel, and OnClick buys a
 * level and raises the event from which OfflineEarningManager recomputes its rate.
 * CheckUpgradeAvailable has to follow SetData, since at the maximum it overwrites infoText.
 */
#include "game/economy/OfflineEarningUpgrade.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Button.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/rocket/GarageLinks.h"
#include "game/rules/UpgradePrice.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

int OfflineEarningUpgrade::maxUpgradeIndex = 20;

const SaveKey& OfflineEarningUpgrade::LevelKey() const {
    return SaveManager::offline_earning_index;
}
const SaveKey& OfflineEarningUpgrade::CostKey() const {
    return SaveManager::offline_earning_cost;
}

int OfflineEarningUpgrade::PriceFor(int level) {
    // Level 1 gives the same value as FirstCost, so the default cost and the later prices lie on
    // one curve.
    return rules::PriceAt(EconomyData::Shared().OfflineEarningUpgrade().price, level);
}

int OfflineEarningUpgrade::FirstCost() {
    return rules::PriceAt(EconomyData::Shared().OfflineEarningUpgrade().price, 1);
}

float OfflineEarningUpgrade::GetMultiplierValue(int index) {
    return rules::FactorAt(EconomyData::Shared().OfflineEarningUpgrade().factorPerLevel, index);
}

void OfflineEarningUpgrade::SetData() {
    const int level = Level();
    // Stops at the largest int instead of overflowing: level 3 gives 4, while the largest int
    // gives itself again.
    const int next = std::min(level, std::numeric_limits<int>::max() - 1) + 1;
    if (upgradeButtonLevelText)
        upgradeButtonLevelText->text = Strings::Format("level.n", {std::to_string(level)});
    if (infoText)
        infoText->text = FormatN1(GetMultiplierValue(level)) + " <color=black>></color> " +
                         FormatN1(GetMultiplierValue(next)) + "\n<size=75%>" +
                         Strings::Get("upgrade.per_minute") + "</size>";
    if (costText) costText->text = CurrencyManager::GetLetteredCurrency(Cost());
}

bool OfflineEarningUpgrade::CheckUpgradeAvailable() {
    const int level = Level();
    if (level < maxUpgradeIndex) return CheckAffordable();
    if (upgradeButton) upgradeButton->SetInteractable(false);
    if (infoText) infoText->text = "- x" + Shortest(GetMultiplierValue(level)) + " -";
    SetMax();
    return false;
}

void OfflineEarningUpgrade::OnClick() {
    SaveTransaction tx;  // one commit: the diamonds, the level and the next price
    // Read before AdvanceLevel, so the amount checked against the balance is the amount passed on
    // to the purchase.
    const int cost = Cost();
    // The maximum is checked too: the button is off there, but a call must not pass it either.
    if (Level() < maxUpgradeIndex && CanAfford(cost)) {
        GarageLinks::PlaySound("rockets_and_upgrade_buttons");
        const int level = AdvanceLevel(cost);
        GarageLinks::PlaySound("sell");
        // With the manager's default range of 2 to 4 parts, level 10 of 20 gives 10 / 20 x 2 + 2 =
        // 3 part prices for a full absence.
        EventManager::OnOfflineEarningUpgraded.Raise(level, maxUpgradeIndex);
    }
    // Runs after a refused click too, still inside the transaction.
    FinishClick();
}
