/*
 * Carries the purchase steps that diamond upgrades share: comparing price with balance, taking the
 * diamonds, storing the new level and next price, and announcing the change. Level and price are
 * read from the save store at each use, so a refresh after AdvanceLevel sees what it has just
 * written. The event raised by FinishClick comes back to every enabled upgrade, which then
 * rechecks its own button.
 */
#include "game/economy/UpgradeBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKey.h"
#include "game/core/SaveManager.h"
#include "game/core/Strings.h"
#include "game/economy/CurrencyManager.h"
#include "game/services/RefusalMessage.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void UpgradeBase::Start() {
    if (!upgradeButton) upgradeButton = gameObject()->GetComponent<engine::Button>();
    Money();
    SetData();
    CheckUpgradeAvailable();
    if (upgradeButton) upgradeButton->onRefused.AddListener([this] { ExplainRefused(); }, this);
}

void UpgradeBase::ExplainRefused() {
    // The visible max panel marks the maximum, and it is tested first so that no missing amount is
    // quoted there.
    if (maxPanel && maxPanel->activeSelf()) {
        RefusalMessage::Send(Strings::Get(kMaxText), upgradeButton);
        return;
    }
    Money();
    if (currencyManager && !currencyManager->CheckDiamondIsAvailable(Cost()))
        RefusalMessage::Send(currencyManager->DiamondShortText(Cost()), upgradeButton);
}

void UpgradeBase::OnEnable() {
    _subscriptions += EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency.Subscribe(
        Bind<&UpgradeBase::OnAnyUpgradeHappenedBasedDiamondCurrencyHandler>(this));
}

void UpgradeBase::OnDisable() {
    _subscriptions.Release();
}

void UpgradeBase::OnAnyUpgradeHappenedBasedDiamondCurrencyHandler() {
    CheckUpgradeAvailable();
}

void UpgradeBase::SetMax() {
    if (costPanel) costPanel->SetActive(false);
    if (maxPanel) maxPanel->SetActive(true);
}

int UpgradeBase::Level() const {
    const int level = SaveManager::GetInt(LevelKey(), 1);
    if (level < 1) {
        engine::Log::Warn(
            engine::Format("saved %s %d below 1; 1 used", LevelKey().Key.c_str(), level));
        return 1;
    }
    return level;
}

int UpgradeBase::Cost() const {
    const int cost = SaveManager::GetInt(CostKey(), DefaultCost());
    if (cost < 0) {
        // A negative price would pay diamonds instead of taking them.
        const int level = Level();
        // Level 1 has the default price; above it the price is worked out again. At level 4 this
        // gives CostFor(4), the same price AdvanceLevel stores on reaching level 4.
        const int safe = level <= 1 ? DefaultCost() : CostFor(level);
        engine::Log::Warn(
            engine::Format("saved %s %d is negative; %d used", CostKey().Key.c_str(), cost, safe));
        return safe;
    }
    return cost;
}

bool UpgradeBase::CheckAffordable() {
    Money();
    const bool available = currencyManager && currencyManager->CheckDiamondIsAvailable(Cost());
    if (upgradeButton) upgradeButton->SetInteractable(available);
    return available;
}

bool UpgradeBase::CanAfford(int cost) {
    Money();
    return currencyManager && currencyManager->CheckDiamondIsAvailable(cost);
}

// Call only after CanAfford or CheckAffordable has returned true: the currency manager is used
// here without a null test, and the balance is not compared again.
int UpgradeBase::AdvanceLevel(int cost) {
    currencyManager->DecreaseDiamond(cost);
    // Capping before the addition keeps a level at the int maximum where it is instead of
    // overflowing.
    const int level = std::min(Level(), std::numeric_limits<int>::max() - 1) + 1;
    SaveManager::SetInt(LevelKey(), level);
    const int next = CostFor(level);
    SaveManager::SetInt(CostKey(), next);
    if (costText)
        costText->text = Orrinth::Scripts::Managers::CurrencyManager::GetLetteredCurrency(next);
    if (multiplier) multiplier->SetValue(GetMultiplierValue(level));
    return level;
}

void UpgradeBase::FinishClick() {
    SetData();
    EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency.Raise();
}

int UpgradeBase::CeilToIntClamped(double value) {
    // NaN is the one value unequal to itself; it would pass through the clamp, and its conversion
    // to int is undefined.
    if (!(value == value)) return 0;  // NaN
    constexpr double hi = std::numeric_limits<int>::max();
    // 12.1 becomes 13, -5 becomes 0 and 3e9 becomes 2147483647.
    return static_cast<int>(std::clamp(std::ceil(value), 0.0, hi));
}

std::string UpgradeBase::FormatN1(float value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    std::string s = buf;
    const size_t dot = s.find('.');
    const size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    // Commas go in from the right, so earlier insertions never shift the positions still to come:
    // 1234567.0 becomes 1234,567.0 and then 1,234,567.0. Starting after the sign keeps -123.0 from
    // becoming -,123.0.
    for (size_t end = dot == std::string::npos ? s.size() : dot; end > start + 3; end -= 3)
        s.insert(end - 3, ",");
    return s;
}

std::string UpgradeBase::Shortest(float value) {
    // The shortest text that reads back as the same number, as save keys write floats.
    return GameData::Scripts::Managers::SaveKey::Parse(value).Key;
}

Orrinth::Scripts::Managers::CurrencyManager* UpgradeBase::Money() {
    if (!currencyManager) currencyManager = Orrinth::Scripts::Managers::CurrencyManager::Instance;
    return currencyManager;
}
