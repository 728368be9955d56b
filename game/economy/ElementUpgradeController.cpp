/*
 * Keeps a coin-priced upgrade button in step with its element by redrawing level, price and
 * usability together at start, after a purchase and when told of an upgrade made elsewhere.
 */
#include "game/economy/ElementUpgradeController.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/core/Strings.h"
#include "game/economy/UpgradeElement.h"

void ElementUpgradeController::Awake() {
    if (!_button) _button = gameObject()->GetComponent<engine::Button>();
}

void ElementUpgradeController::Start() {
    Refresh();
}

void ElementUpgradeController::ReceivedExternalUpgrade() {
    Refresh();
}

void ElementUpgradeController::Refresh() {
    if (!element) return;
    if (levelText) levelText->text = Strings::Format("level.n", {std::to_string(element->level)});
    if (costText) costText->text = std::to_string(element->upgradeCost);
    const int coins = totalCoin ? totalCoin->Value() : 0;
    // Exactly enough coins will do: 50 coins enable a price of 50. The matching callback fires on
    // every refresh, not only when the state flips.
    if (coins < element->upgradeCost) {
        if (_button) _button->SetInteractable(false);
        if (_tweenController) _tweenController->Pause();
        if (buttonBecamePassive) buttonBecamePassive();
    } else {
        if (_button) _button->SetInteractable(true);
        if (_tweenController) _tweenController->Play();
        if (buttonBecameActive) buttonBecameActive();
    }
}

void ElementUpgradeController::UpgradeTouched() {
    if (!element || !totalCoin) return;
    if (totalCoin->Value() < element->upgradeCost) return;
    // Paid before Upgrade, so the amount taken is the price just checked even if the upgrade
    // changes it.
    totalCoin->SetValue(std::max(0, totalCoin->Value() - element->upgradeCost));
    element->Upgrade();
    Refresh();
}
