#include "game/economy/CurrencyManager.h"

CurrencyManager* CurrencyManager::Instance = nullptr;

void CurrencyManager::ClaimCurrencyForLevel(bool) { ++claims; }
void CurrencyManager::ResetCurrencyForLevel() { ++resets; }
void CurrencyManager::IncreaseCurrency(int64_t amount, bool) { increased += amount; }
