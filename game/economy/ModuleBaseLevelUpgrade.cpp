/*
 * Sells levels that raise the level at which new parts spawn, up to the highest part level. Two
 * counters are involved: the upgrade's own level sets the price and the sales limit, while the
 * spawn level belongs to the desk. A purchase advances the first through the base class and then
 * moves the desk's by one, all within one save transaction.
 */
#include "game/economy/ModuleBaseLevelUpgrade.h"

#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/garage/DeskController.h"
#include "game/garage/InputManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketPart.h"
#include "game/rules/UpgradePrice.h"

using GameData::Scripts::Managers::SaveKey;
using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

// The limit is taken once, at construction, and serves both counters.
ModuleBaseLevelUpgrade::ModuleBaseLevelUpgrade() : _maxUpgradeIndex(RocketPart::MaxLevel()) {}

const SaveKey& ModuleBaseLevelUpgrade::LevelKey() const {
    return SaveManager::module_base_level_index;
}
const SaveKey& ModuleBaseLevelUpgrade::CostKey() const {
    return SaveManager::module_base_level_cost;
}

int ModuleBaseLevelUpgrade::PriceFor(int level) {
    return rules::PriceAt(EconomyData::Shared().ModuleBaseLevelUpgrade().price, level);
}

int ModuleBaseLevelUpgrade::FirstCost() {
    return rules::PriceAt(EconomyData::Shared().ModuleBaseLevelUpgrade().price, 1);
}

float ModuleBaseLevelUpgrade::GetMultiplierValue(int index) {
    return rules::FactorAt(EconomyData::Shared().ModuleBaseLevelUpgrade().factorPerLevel, index);
}

DeskController* ModuleBaseLevelUpgrade::Desk() {
    InstanceManager::Managers* m = InstanceManager::Managers::instance;
    return m ? m->deskController : nullptr;
}

// The live desk has the say; without one the saved spawn level is used, or 1 if nothing is saved.
int ModuleBaseLevelUpgrade::SpawnLevel() {
    if (DeskController* desk = Desk()) return desk->ModuleSpawnLevel();
    return SaveManager::GetInt(SaveManager::ModuleSpawnLevel, 1);
}

void ModuleBaseLevelUpgrade::SetData() {
    const int spawn = SpawnLevel();
    if (upgradeButtonLevelText)
        upgradeButtonLevelText->text = Strings::Format("level.n", {std::to_string(Level())});
    // Previews the spawn level, not the upgrade level shown on the button, as the two are counted
    // separately.
    if (infoText)
        infoText->text = Strings::Format("level.n", {std::to_string(spawn)}) +
                         " <color=black>></color> " + std::to_string(spawn + 1);
    if (costText) costText->text = CurrencyManager::GetLetteredCurrency(Cost());
}

bool ModuleBaseLevelUpgrade::CheckUpgradeAvailable() {
    // Strictly below the limit: with a limit of 10, level 9 can still buy the last step and level
    // 10 cannot.
    if (Level() < _maxUpgradeIndex) return CheckAffordable();
    if (upgradeButton) upgradeButton->SetInteractable(false);
    // Replaces the preview written by SetData, so a later SetData call would bring the preview
    // back until this check runs again.
    if (infoText)
        infoText->text =
            "- " + Strings::Format("level.n", {std::to_string(_maxUpgradeIndex)}) + " -";
    SetMax();
    return false;
}

void ModuleBaseLevelUpgrade::OnClick() {
    SaveTransaction tx;  // one commit: the diamonds, the level and the next price
    const int cost = Cost();
    // The maximum is checked too: the button is off there, but a call must not pass it either.
    if (Level() < _maxUpgradeIndex && CanAfford(cost)) {
        GarageLinks::PlaySound("rockets_and_upgrade_buttons");
        AdvanceLevel(cost);
        if (DeskController* desk = Desk()) {
            const int spawn = desk->ModuleSpawnLevel();
            // The spawn level has its own guard because it can reach the limit before the upgrade
            // level does.
            if (spawn < _maxUpgradeIndex) desk->SetModuleSpawnLevel(spawn + 1);
        }
        GarageLinks::PlaySound("sell");
        EventManager::OnModuleBaseLevelUpgraded.Raise();
    }
    FinishClick();
}
