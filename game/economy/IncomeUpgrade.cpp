/*
 * Sells income levels for diamonds and shows what the next one brings. Price and factor come from
 * the shared economy data at each call, so newly handed-in values apply without rebuilding the
 * upgrade. A click checks the stored price, advances the level inside one save transaction, then
 * tells listeners; the keys below tell the base class which saved level and price are this
 * upgrade's.
 */
#include "game/economy/IncomeUpgrade.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rules/UpgradePrice.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

const SaveKey& IncomeUpgrade::LevelKey() const {
    return SaveManager::income_index;
}
const SaveKey& IncomeUpgrade::CostKey() const {
    return SaveManager::income_cost;
}

int IncomeUpgrade::PriceFor(int level) {
    return rules::PriceAt(EconomyData::Shared().IncomeUpgrade().price, level);
}

int IncomeUpgrade::FirstCost() {
    return rules::PriceAt(EconomyData::Shared().IncomeUpgrade().price, 1);
}

float IncomeUpgrade::GetMultiplierValue(int index) {
    return rules::FactorAt(EconomyData::Shared().IncomeUpgrade().factorPerLevel, index);
}

void IncomeUpgrade::SetData() {
    const int level = Level();
    // Capped before adding, so the top int level previews itself instead of overflowing. With the
    // built-in factor of 4.5, level 2 shows 9.0 and then 13.5.
    const int next = std::min(level, std::numeric_limits<int>::max() - 1) + 1;
    if (upgradeButtonLevelText)
        upgradeButtonLevelText->text = Strings::Format("level.n", {std::to_string(level)});
    if (infoText)
        infoText->text = "x" + FormatN1(GetMultiplierValue(level)) + " <color=black>></color> " +
                         FormatN1(GetMultiplierValue(next));
    if (costText) costText->text = CurrencyManager::GetLetteredCurrency(Cost());
}

bool IncomeUpgrade::CheckUpgradeAvailable() {
    return CheckAffordable();
}

void IncomeUpgrade::OnClick() {
    SaveTransaction tx;  // one commit: the diamonds, the level and the next price
    // Read once, so the amount checked is also the amount handed to AdvanceLevel.
    const int cost = Cost();
    if (CanAfford(cost)) {
        GarageLinks::PlaySound("rockets_and_upgrade_buttons");
        if (TutorialManager* tutorial = TutorialManager::Current();
            tutorial && tutorial->TutorialState() == TutorialStates::IncomeUpgrade)
            tutorial->SwitchTutorialState(TutorialStates::Finished);
        AdvanceLevel(cost);
        GarageLinks::PlaySound("sell");
        // Raised after the level has advanced but while the transaction is still open.
        EventManager::OnIncomeUpgraded.Raise();
    }
    // Runs after a refused click as well as after a purchase.
    FinishClick();
}
