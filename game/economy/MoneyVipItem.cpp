/*
 * Turns the current price of a part into a money prize. Initialize reads the price once into
 * moneyAmount, and ClaimItem credits and animates that stored figure, so the claim matches the
 * amount on the card even if the price changes in between.
 */
#include "game/economy/MoneyVipItem.h"

#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyData.h"
#include "game/services/OrrinthAnalytics.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

void MoneyVipItem::Initialize() {
    // Until a price has been saved, the first part price from the economy data stands in.
    moneyAmount = SaveManager::GetInt(SaveManager::add_part_cost,
                                      EconomyData::Shared().PartPrice().firstCost);
    if (prizeText) prizeText->text = "+" + CurrencyManager::GetLetteredCurrency(moneyAmount);
}

void MoneyVipItem::ClaimItem(bool isRewarded) {
    if (isRewarded)
        OrrinthAnalytics::SendEvent(OrrinthAnalytics::Events::VipBoxClaim,
                                    OrrinthAnalytics::ButtonsParams::VipBoxMoney);
    EventManager::OnRocketModuleChanged.Raise();
    if (auto* money = CurrencyManager::Instance) money->IncreaseCurrency(moneyAmount, false);
    EventManager::OnCurrencyIncreasedAnimation.Raise(moneyAmount, GetVipLootBoxPosition(), true);
}
