/*
 * Prices a diamond prize from the saved part cost and pays it out on claim. Initialize must run
 * before ClaimItem, which pays the stored amount, so the player gets what the label showed even if
 * the part cost has changed since.
 */
#include "game/economy/DiamondVipItem.h"

#include <cmath>

#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/services/OrrinthAnalytics.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

void DiamondVipItem::Initialize() {
    const int cost = SaveManager::GetInt(SaveManager::add_part_cost,
                                         EconomyData::Shared().PartPrice().firstCost);
    // Halves to even (the default rounding mode): 50 gives 2, 70 gives 4.
    diamondAmount = static_cast<int>(std::nearbyint(static_cast<double>(cost) / 20.0));
    if (prizeText) prizeText->text = "+" + CurrencyManager::GetLetteredCurrency(diamondAmount);
}

void DiamondVipItem::ClaimItem(bool isRewarded) {
    if (isRewarded)
        OrrinthAnalytics::SendEvent(OrrinthAnalytics::Events::VipBoxClaim,
                                    OrrinthAnalytics::ButtonsParams::VipBoxDiamond);
    EventManager::OnRocketModuleChanged.Raise();
    // The balance is credited here; the animation event further down just flies icons for it.
    // Without a manager no diamonds are paid, though the events are still raised.
    if (auto* money = CurrencyManager::Instance) money->IncreaseDiamond(diamondAmount);
    EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency.Raise();
    EventManager::OnCurrencyIncreasedAnimation.Raise(diamondAmount, GetVipLootBoxPosition(), false);
}
