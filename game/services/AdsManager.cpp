#include "game/services/AdsManager.h"

AdsManager* AdsManager::instance = nullptr;
std::vector<AdsManager::Callback> AdsManager::OnAnyAdVideoStarted;
std::vector<AdsManager::Callback> AdsManager::OnAnyAdVideoStopped;

bool AdsManager::TryShowRewarded(Callback, Callback, Callback, const ParameterBag&) { return false; }
bool AdsManager::TryShowInterstitial(Callback, const ParameterBag&) { return false; }
