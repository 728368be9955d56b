/*
 * Takes a snapshot of two saved values in Awake; without a configured review level, the level
 * counts as not reached.
 */
#include "game/services/RateUs.h"

#include "game/core/SaveManager.h"

using GameData::Scripts::Managers::SaveManager;

void RateUs::Awake() {
    const int liftOff = SaveManager::GetInt(SaveManager::LiftOff, 0);
    _reachedReviewLevel = appstoreReviewLevel && liftOff >= appstoreReviewLevel->value();
    _isRateUsOpen = SaveManager::GetInt(SaveManager::IsRateUsOpen, 0) != 0;
}
