#include "game/garage/CockpitManager.h"

#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;

CockpitManager* CockpitManager::Instance = nullptr;

int CockpitManager::AddPartCost() const {
    return SaveManager::GetInt(SaveManager::add_part_cost, 18);
}

void CockpitManager::SetAddPartCost(int value) {
    SaveManager::SetInt(SaveManager::add_part_cost, value);
}

void CockpitManager::CheckUpgradeAvailable() {
    EventManager::OnAnyUpgradeHappenedBasedDollarCurrency.Raise();
}
