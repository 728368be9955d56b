/*
 * Runs the upgrade popup, the button that opens it, the alert that counts affordable upgrades and
 * the diamonds offered for watching an ad. Button and popup trade places by scaling: one shrinks
 * while the other grows, and the button returns once the popup has closed. The offer is kept in
 * the save store, where both its label and its payout read it. A diamond event recalculates the
 * offer at once and the alert a little later, while lift-off puts button and popup away.
 */
#include "game/economy/UpgradePanelController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/IncomeUpgrade.h"
#include "game/economy/OfflineEarningUpgrade.h"
#include "game/economy/UpgradeBase.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/SceneLookup.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/services/AdsManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;
using Orrinth::Scripts::Managers::CurrencyManager;

namespace {}  // namespace

void UpgradePanelController::Start() {
    ShowFreeDiamonds();
    // The button follows the tutorial's current step until the tutorial announces another
    // (a finished tutorial announces none).
    OnTutorialStateChangedHandler(TutorialManager::CurrentState());
}

void UpgradePanelController::OnEnable() {
    _subscriptions += EventManager::OnGameStarted.Subscribe(
        Bind<&UpgradePanelController::OnGameStartedHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&UpgradePanelController::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency.Subscribe(
        Bind<&UpgradePanelController::OnAnyUpgradeHappenedBasedDiamondCurrencyHandler>(this));
    _subscriptions += EventManager::OnTutorialStateChanged.Subscribe(
        Bind<&UpgradePanelController::OnTutorialStateChangedHandler>(this));
    _subscriptions += EventManager::OnUpgradePopupForceOpened.Subscribe(
        Bind<&UpgradePanelController::OnUpgradePopupForceOpenedHandler>(this));
}

void UpgradePanelController::OnDisable() {
    _subscriptions.Release();
    engine::Tweens::Kill(this);
}

void UpgradePanelController::OnDestroy() {
    engine::Tweens::Kill(this);
}

// ---- popup ---------------------------------------------------------------------------------

void UpgradePanelController::ScaleButton(float to, float seconds) {
    if (!upgradeButton) return;
    engine::Transform* t = upgradeButton->transform();
    // Ends the scaling already running on this transform, so that two tweens do not pull it
    // towards different sizes.
    engine::Tweens::Kill(t);
    engine::DOScale(t, to, seconds);
}

void UpgradePanelController::ScalePopup(float to) {
    if (!upgradePopup) return;
    engine::Transform* t = upgradePopup->transform();
    engine::Tweens::Kill(t);
    engine::TweenHandle tween = engine::DOScale(t, to, kPopupSeconds);
    // A target of zero means closing; the button grows back only after the popup has shrunk, so
    // the two do not overlap.
    if (to <= 0) tween->OnComplete([this] { ScaleButton(1.f, kPopupSeconds); });
}

void UpgradePanelController::OpenPopup() {
    GarageLinks::PlaySound("settings_button");
    // Lift-off reads this flag to know whether there is a popup to put away.
    _open = true;
    ScaleButton(0.f, kPopupSeconds);
    if (backgroundDim) backgroundDim->SetActive(true);
    ScalePopup(1.f);
    // The balance may have changed while the popup was closed, so each button is checked again
    // before the player uses it.
    for (UpgradeBase* u : upgradeButtons)
        if (u) u->CheckUpgradeAvailable();
    RefreshFreeDiamonds();
    HideAlert();
    EventManager::OnAnyPopupOpened.Raise(true);
}

void UpgradePanelController::ClosePopup() {
    GarageLinks::PlaySound("close_buttons_2");
    _open = false;
    if (backgroundDim) backgroundDim->SetActive(false);
    ScalePopup(0.f);
    HideAlert();
    EventManager::OnAnyPopupOpened.Raise(false);
}

void UpgradePanelController::HideAlert() {
    _isUpgradeAlertActive = false;
    if (upgradeAlert) upgradeAlert->SetActive(false);
}

// Counting has a side effect: CheckUpgradeAvailable also sets whether each button can be pressed.
// A positive count raises the alert flag, and HideAlert is what lowers it.
void UpgradePanelController::CheckUpgradeAlert() {
    int count = 0;
    for (UpgradeBase* u : upgradeButtons)
        if (u && u->CheckUpgradeAvailable()) ++count;
    if (count > 0) _isUpgradeAlertActive = true;
    if (upgradeAlertText) upgradeAlertText->text = std::to_string(count);
    if (upgradeAlert) upgradeAlert->SetActive(_isUpgradeAlertActive);
}

// ---- free diamonds -------------------------------------------------------------------------

int UpgradePanelController::FreeDiamondAmount() const {
    // 50 is the offer until RefreshFreeDiamonds has stored a calculated one.
    const int amount = SaveManager::GetInt(SaveManager::rewarded_income_cost, 50);
    if (amount < 0) {
        engine::Log::Warn(
            engine::Format("saved rewarded_income_cost %d is negative; 50 used", amount));
        return 50;
    }
    return amount;
}

void UpgradePanelController::ShowFreeDiamonds() {
    if (rewardedIncomeText)
        rewardedIncomeText->text = "+" + CurrencyManager::GetLetteredCurrency(FreeDiamondAmount());
}

void UpgradePanelController::RefreshFreeDiamonds() {
    // Half the two cheaper prices; added in 64 bits so two large prices cannot overflow.
    // A damaged negative price counts as the first price, as the upgrades themselves read it.
    auto price = [](const GameData::Scripts::Managers::SaveKey& key, int first) -> int64_t {
        const int v = SaveManager::GetInt(key, first);
        return v < 0 ? first : v;
    };
    const int64_t income = price(SaveManager::income_cost, IncomeUpgrade::FirstCost());
    const int64_t offline =
        price(SaveManager::offline_earning_cost, OfflineEarningUpgrade::FirstCost());
    // Prices of 100 and 51 give 75, as the division drops the half. Two prices of 2000000000 add
    // up to more than an int holds, but their half fits again.
    const int64_t amount =
        std::clamp<int64_t>((income + offline) / 2, 0, std::numeric_limits<int>::max());
    // Storing the result matters beyond the label: FreeDiamondAmount reads it back when the reward
    // is paid.
    SaveManager::SetInt(SaveManager::rewarded_income_cost, static_cast<int>(amount));
    ShowFreeDiamonds();
}

void UpgradePanelController::FreeDiamond() {
    AdsManager* ads = AdsManager::instance;
    // The ad may finish after this panel is gone, so the callback holds a Ref and tests it before
    // paying.
    const engine::Ref<UpgradePanelController> self(this);
    // A missing ads manager counts as an ad not shown and leads to the same refusal below. Of the
    // three callbacks, only the first pays out.
    const bool shown = ads && ads->TryShowRewarded(
                                  [self] {
                                      if (self) self->OnFreeDiamondFinished();
                                  },
                                  [] {}, [] {}, OrrinthAnalytics::ButtonsParams::FreeDiamonds);
    if (shown) return;
    if (notReadyAnimator) notReadyAnimator->SetTrigger("NotReady");
    RefusalMessage::NoAdReady(notReadyAnimator);
}

void UpgradePanelController::OnFreeDiamondFinished() {
    SaveTransaction tx;  // one commit: the diamonds and the offer
    if (!_currencyManager) _currencyManager = CurrencyManager::Instance;
    // The stored amount is paid before the refresh below can replace it, so the player receives
    // what was offered.
    if (_currencyManager) _currencyManager->IncreaseDiamond(FreeDiamondAmount());
    RefreshFreeDiamonds();
    // This panel listens to the event too, so the raise also schedules the alert's recheck with
    // the new balance.
    EventManager::OnAnyUpgradeHappenedBasedDiamondCurrency.Raise();
}

// ---- events --------------------------------------------------------------------------------

void UpgradePanelController::OnGameStartedHandler() {
    ScaleButton(1.f, kButtonSeconds);
    CheckUpgradeAlert();
}

void UpgradePanelController::OnLiftOffHandler() {
    ScaleButton(0.f, kButtonSeconds);
    // Nothing of the garage stays over the flight: an open popup goes with the button.
    if (_open) {
        _open = false;
        if (backgroundDim) backgroundDim->SetActive(false);
        if (upgradePopup) {
            engine::Tweens::Kill(upgradePopup->transform());
            // Scaled directly instead of through ScalePopup, whose completion step would bring the
            // button back during the flight.
            engine::DOScale(upgradePopup->transform(), 0.f, kButtonSeconds);
        }
        EventManager::OnAnyPopupOpened.Raise(false);
    }
}

void UpgradePanelController::OnAnyUpgradeHappenedBasedDiamondCurrencyHandler() {
    RefreshFreeDiamonds();
    // The count waits as long as the popup takes to scale. The link ties the pending call to this
    // component, which the lambda uses through a plain pointer.
    engine::Tweens::DelayedCall(kPopupSeconds, [this] { CheckUpgradeAlert(); })
        ->SetUpdate(true)
        ->SetLink(this);
}

void UpgradePanelController::OnTutorialStateChangedHandler(TutorialStates state) {
    if (!upgradeButton) return;
    // On planet 0 the button stays hidden whatever the tutorial says: a finished tutorial shows it
    // on planet 1 but not on planet 0. This switches the object itself, apart from its scale, so
    // the button is visible only when it is active and scaled up.
    const bool shown = SceneLookup::CurrentPlanetIndex() != 0 &&
                       (state == TutorialStates::OpenUpgradePanel ||
                        state == TutorialStates::Finished || state == TutorialStates::Idle);
    upgradeButton->gameObject()->SetActive(shown);
}

// Takes the same path as a normal opening, so the prices, the offer and the popup event are all
// handled.
void UpgradePanelController::OnUpgradePopupForceOpenedHandler() {
    OpenPopup();
}
