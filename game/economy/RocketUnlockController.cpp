/*
 * Connects level-ups, the shop popup and the offer of the next rocket on the main screen. A
 * level-up stores an alert and a rocket index in the save; the next game start reads them to show
 * the alert, pulse a button or open the shop. CheckNextRocket rebuilds the offer after upgrades
 * and equips, and buying through it raises the same equip event as a purchase in the shop.
 * _isLifted, set at lift-off and cleared at game start, keeps both the popup and the offer away
 * during a flight.
 */
#include "game/economy/RocketUnlockController.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveTransaction.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/RocketButton.h"
#include "game/economy/RocketGallery.h"
#include "game/economy/RocketStatsController.h"
#include "game/economy/TabController.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketManager.h"
#include "game/flight/SceneLookup.h"
#include "game/garage/TutorialManager.h"
#include "game/rocket/GarageLinks.h"
#include "game/rocket/RocketsData.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using GameData::Scripts::Managers::SaveManager;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

// Static, so it outlives any one controller: OpenPopup sets it, and ClosePopup and OnDestroy clear
// it.
bool RocketUnlockController::isShopOpen = false;

namespace {}  // namespace

int RocketUnlockController::CurrentRocket() const {
    RocketManager* r = SceneLookup::Rockets();
    return r ? r->CurrentRocketIndex() : 0;
}

// The button's parent is scaled rather than the button, so whatever sits beside it in the group
// folds too. A button without a parent stands for the group itself.
engine::Transform* RocketUnlockController::NextRocketGroup() const {
    if (!nextAvailableRocketButton) return nullptr;
    engine::Transform* t = nextAvailableRocketButton->transform();
    return t->parent() ? t->parent() : t;
}

void RocketUnlockController::OnEnable() {
    _subscriptions += EventManager::OnUserLevelChanged.Subscribe(
        Bind<&RocketUnlockController::OnUserLevelChangedHandler>(this));
    _subscriptions += EventManager::OnGameStarted.Subscribe(
        Bind<&RocketUnlockController::OnGameStartedHandler>(this));
    _subscriptions += EventManager::OnRocketEquipped.Subscribe(
        Bind<&RocketUnlockController::OnRocketEquippedHandler>(this));
    _subscriptions += EventManager::OnRocketUnlockWarning.Subscribe(
        Bind<&RocketUnlockController::OnRocketUnlockWarningHandler>(this));
    _subscriptions +=
        EventManager::OnLiftOff.Subscribe(Bind<&RocketUnlockController::OnLiftOffHandler>(this));
    _subscriptions += EventManager::OnShopPopupForceOpened.Subscribe(
        Bind<&RocketUnlockController::OnShopPopupForceOpenedHandler>(this));
    _subscriptions += EventManager::OnAnyUpgradeHappenedBasedDollarCurrency.Subscribe(
        Bind<&RocketUnlockController::OnAnyUpgradeHappenedBasedDollarCurrencyHandler>(this));
    _subscriptions += EventManager::OnTutorialFinished.Subscribe(
        Bind<&RocketUnlockController::OnTutorialFinishedHandler>(this));
    if (rocketsData) rocketsData->OnEnable(this);
}

void RocketUnlockController::OnDisable() {
    _subscriptions.Release();
}

void RocketUnlockController::OnDestroy() {
    // A new scene starts with the shop closed.
    isShopOpen = false;
}

void RocketUnlockController::Start() {
    // CheckNextRocket makes this button non-interactable while the price is out of reach; the
    // refusal signal is how such a press still gets an explanation.
    if (nextAvailableRocketButton)
        nextAvailableRocketButton->onRefused.AddListener([this] { ExplainRefusedNextRocket(); },
                                                         this);
    // The screen may already have started the game this frame (its Start ran first); the
    // group it showed then stays.
    if (!_gameStartedSeen) HideNextRocketGroup();
    // Stays hidden during the tutorial; OnTutorialFinishedHandler brings it back in the same
    // scene.
    if (rocketsButton)
        rocketsButton->gameObject()->SetActive(TutorialManager::CurrentState() ==
                                               TutorialStates::Finished);
}

void RocketUnlockController::OnTutorialFinishedHandler() {
    if (rocketsButton) rocketsButton->gameObject()->SetActive(true);
}

// Unlocks the rocket whose index equals the new level, capped at the last one: in a catalogue of
// 8, level 3 unlocks index 3 and level 12 gives index 7. The empty catalogue is turned away first
// because the clamp would otherwise have an upper bound of -1. The alert and the index go to the
// save, where OnGameStartedHandler picks them up.
void RocketUnlockController::OnUserLevelChangedHandler(int level) {
    if (!rocketsData || rocketsData->Count() == 0) return;
    SaveManager::SetInt(SaveManager::is_new_rocket_alert, 1);
    const int index = std::clamp(level, 0, rocketsData->Count() - 1);
    SaveManager::SetInt(SaveManager::new_rocket_index, index);
    const RocketData& r = rocketsData->data[static_cast<size_t>(index)];
    r.SetIsNew(true);
    r.SetIsUnlocked(true);
    SaveManager::Save();
}

void RocketUnlockController::OnGameStartedHandler() {
    // Tells a Start that runs later not to fold the group this handler may just have shown.
    _gameStartedSeen = true;
    _isLifted = false;
    // An index of 0 means no new rocket is waiting; OnNextAvailableButtonClicked writes it back
    // after a purchase.
    if (SaveManager::GetInt(SaveManager::new_rocket_index, 0) <= 0)
        HideNextRocketGroup();
    else
        CheckNextRocket();
    if (SaveManager::GetInt(SaveManager::is_new_rocket_alert, 0) == 1) {
        if (newRocketAlert) newRocketAlert->SetActive(true);
        // There is a single pulse tween, and in next-rocket mode it belongs to the offer button,
        // so the shop button pulses outside that mode.
        if (!NextRocketMode()) Pulse(rocketsButton);
    }
    auto* m = InstanceManager::Managers::instance;
    const int planet = m && m->planetManager ? m->planetManager->GetCurrentPlanetIndex() : 0;
    // Past planet 0, looks for the first unlocked rocket the player does not own. The search ends
    // there even when it is too expensive, so a cheaper one further on does not open the shop.
    if (planet > 0 && rocketsData) {
        for (const RocketData& r : rocketsData->data) {
            if (!r.IsUnlocked() || r.IsEquipped()) continue;
            firstUnlockedRocketIndex = r.Index();
            const bool affordable = Money() && Money()->CheckCurrencyIsAvailable(r.RocketCost());
            // The player may lift off within the 0.1 seconds, so the flag is tested again when the
            // call fires.
            if (!NextRocketMode() && affordable)
                engine::Tweens::DelayedCall(0.1f, [this] {
                    if (!_isLifted) OpenPopup(false);
                })->SetLink(this);
            break;
        }
    }
    if (rocketsButton) engine::DOScale(rocketsButton, 1.f, 0.1f);
}

void RocketUnlockController::OnLiftOffHandler() {
    _isLifted = true;
    StopPulse();
    if (rocketsButton) engine::DOScale(rocketsButton, 0.f, 0.1f);
    if (engine::Transform* group = NextRocketGroup()) engine::DOScale(group, 0.f, 0.1f);
}

void RocketUnlockController::OnAnyUpgradeHappenedBasedDollarCurrencyHandler() {
    CheckNextRocket();
}

void RocketUnlockController::OnRocketEquippedHandler() {
    // A change of rocket affects at least two buttons, the one now in use and the one that was, so
    // the whole list is repainted.
    for (RocketButton* b : rockets)
        if (b) b->SetCredentials();
    CheckNextRocket();
}

void RocketUnlockController::Pulse(engine::Transform* target) {
    StopPulse();
    if (target) PulseStep(target, true);
}

// Each finished half starts the opposite one, growing to 1.1 and shrinking to 1 in half a second
// each, so a full beat takes one second. The handle always holds the current half, which lets
// StopPulse end the chain by killing it.
void RocketUnlockController::PulseStep(engine::Transform* target, bool up) {
    _rocketsButtonAlertTween = engine::DOScale(target, up ? 1.1f : 1.f, 0.5f)
                                   ->SetEase(engine::Ease::Linear)
                                   ->OnComplete([this, target, up] { PulseStep(target, !up); });
}

void RocketUnlockController::StopPulse() {
    if (_rocketsButtonAlertTween) _rocketsButtonAlertTween->Kill();
    _rocketsButtonAlertTween.reset();
}

void RocketUnlockController::HideNextRocketGroup() {
    if (engine::Transform* group = NextRocketGroup()) {
        // A grow tween still running on the group would scale it up again after it was hidden.
        engine::Tweens::Kill(group);
        group->SetLocalScale(engine::Vec3(0));
    }
}

// Offers the rocket right after the one in use if it is unlocked, not owned and the rocket has not
// lifted off; otherwise folds the group. The bounds are tested before the catalogue is indexed:
// with 5 rockets, rocket 3 in use can offer index 4, while rocket 4 has no successor. It can be
// called again at any time, as it sets the whole look of the offer from the current state.
void RocketUnlockController::CheckNextRocket() {
    const int c = CurrentRocket();
    const bool offered = NextRocketMode() && rocketsData && c >= 0 &&
                         c < rocketsData->Count() - 1 &&
                         rocketsData->data[static_cast<size_t>(c + 1)].IsUnlocked() &&
                         !rocketsData->data[static_cast<size_t>(c + 1)].IsEquipped() && !_isLifted;
    if (!offered) {
        HideNextRocketGroup();
        return;
    }
    const RocketData& next = rocketsData->data[static_cast<size_t>(c + 1)];
    if (engine::Transform* group = NextRocketGroup()) engine::DOScale(group, 1.f, 0.2f);
    const int64_t price = next.RocketCost();
    const bool affordable = Money() && Money()->CheckCurrencyIsAvailable(price);
    // The pulse, the interactable state, the notch and the coloured picture all follow this one
    // result, so an upgrade that spends the money turns the offer back to its unaffordable look.
    if (affordable)
        Pulse(nextAvailableRocketButton->transform());
    else
        StopPulse();
    nextAvailableRocketButton->SetInteractable(affordable);
    if (nextAvailableRocketNotch) nextAvailableRocketNotch->gameObject()->SetActive(affordable);
    if (nextAvailableRocketCost)
        nextAvailableRocketCost->text = CurrencyManager::GetLetteredCurrency(price);
    if (nextAvailableRocketColoredImage) {
        nextAvailableRocketColoredImage->sprite = next.ActiveSprite();
        // The white picture shows through until the player can pay for it.
        nextAvailableRocketColoredImage->SetEnabled(affordable);
    }
    if (nextAvailableRocketWhiteImage)
        nextAvailableRocketWhiteImage->sprite = next.InactiveSprite();
}

// Looks the rocket and price up again at the moment of the press and stays silent if the money has
// become enough since the button was last refreshed.
void RocketUnlockController::ExplainRefusedNextRocket() {
    const int c = CurrentRocket();
    if (!rocketsData || c < 0 || c + 1 >= rocketsData->Count() || !Money()) return;
    const int64_t price = rocketsData->data[static_cast<size_t>(c + 1)].RocketCost();
    if (!Money()->CheckCurrencyIsAvailable(price))
        RefusalMessage::Send(Money()->MoneyShortText(price), nextAvailableRocketButton);
}

void RocketUnlockController::OnNextAvailableButtonClicked() {
    SaveTransaction tx;  // one commit: the price and the rocket
    // Taken once, before the purchase: after SetCurrentRocketIndex the same call would give the
    // new rocket, and c + 1 in the event name would be one too high.
    const int c = CurrentRocket();
    if (!rocketsData || c < 0 || c + 1 >= rocketsData->Count()) return;
    const RocketData& next = rocketsData->data[static_cast<size_t>(c + 1)];
    GarageLinks::PlaySound("sell");
    if (auto* money = Money()) money->DecreaseCurrency(next.RocketCost());
    if (RocketManager* r = SceneLookup::Rockets()) r->SetCurrentRocketIndex(c + 1);
    next.SetIsEquipped(true);
    // Raised after the index and the equipped flag are set, since OnRocketEquippedHandler runs
    // CheckNextRocket, which then looks at the rocket after the one just bought.
    EventManager::OnRocketEquipped.Raise();
    SaveManager::SetInt(SaveManager::new_rocket_index, 0);
    SaveManager::Save();
    OrrinthAnalytics::SendEvent(OrrinthAnalytics::Events::RocketEquipped + std::to_string(c + 1));
}

// Opens the shop unless the rocket is in flight. From the rockets button the gallery starts at the
// rocket in use, and from other calls at firstUnlockedRocketIndex, which the caller must have set
// beforehand. The gallery jumps there without easing, as the popup itself is still growing.
void RocketUnlockController::OpenPopup(bool isClickedByRocketButton) {
    if (_isLifted) return;
    GarageLinks::PlaySound("settings_button");
    if (tabController && shopTab) tabController->SetTabFront(shopTab);
    if (galleryLevelSelectionManager)
        galleryLevelSelectionManager->ShowItem(isClickedByRocketButton ? CurrentRocket()
                                                                       : firstUnlockedRocketIndex);
    if (rocketStatsController) rocketStatsController->ShowRocketStats();
    // Opening the shop counts as seeing the alert, so the saved flag is cleared too and the next
    // game start does not raise it again.
    if (newRocketAlert) newRocketAlert->SetActive(false);
    StopPulse();
    SaveManager::SetInt(SaveManager::is_new_rocket_alert, 0);
    if (rocketsButton) engine::DOScale(rocketsButton, 0.f, 0.2f);
    if (backgroundDim) backgroundDim->SetActive(true);
    if (openPopupTween) openPopupTween->Kill();
    if (popup) openPopupTween = engine::DOScale(popup, 1.f, 0.2f);
    for (RocketButton* b : rockets)
        if (b) b->SetCredentials();
    // Set before the two events, so a listener that reads the flag finds the shop open.
    isShopOpen = true;
    EventManager::OnAnyPopupOpened.Raise(true);
    EventManager::OnShopPopupOpened.Raise(true);
}

void RocketUnlockController::ClosePopup() {
    GarageLinks::PlaySound("close_buttons_2");
    if (backgroundDim) backgroundDim->SetActive(false);
    if (openPopupTween) openPopupTween->Kill();
    if (popup) {
        engine::Transform* button = rocketsButton;
        // The rockets button grows back once the popup has folded, so the two don't overlap.
        // Opening the shop again meanwhile kills this tween.
        openPopupTween = engine::DOScale(popup, 0.f, 0.2f)->OnComplete([button] {
            if (button) engine::DOScale(button, 1.f, 0.2f);
        });
    }
    EventManager::OnAnyPopupOpened.Raise(false);
    for (RocketButton* b : rockets)
        if (b) b->DeactivateBuyButton();
    if (rocketStatsController) rocketStatsController->HideRocketStats();
    EventManager::OnShopPopupOpened.Raise(false);
    // Cleared after both events, so a listener that reads the flag while handling them still finds
    // it true.
    isShopOpen = false;
}

void RocketUnlockController::OnShopPopupForceOpenedHandler() {
    // Open on the first unlocked rocket the player does not own (the one the cockpit meant).
    if (rocketsData) {
        // The fallback when no unlocked rocket is left to buy: the one after the rocket in use,
        // capped at the last. With 6 rockets and number 5 in use it stays 5. An empty catalogue
        // gives -1, which the gallery clamps to 0.
        firstUnlockedRocketIndex = std::min(CurrentRocket() + 1, rocketsData->Count() - 1);
        for (const RocketData& r : rocketsData->data) {
            if (r.IsUnlocked() && !r.IsEquipped()) {
                firstUnlockedRocketIndex = r.Index();
                break;
            }
        }
    }
    OpenPopup(false);
}

// Shows the text for about 1.15 seconds: 0.2 to grow, 0.75 of waiting and 0.2 to shrink. Both
// tweens go through warningTween, so a new warning can stop the old one in either phase and start
// again from zero scale.
void RocketUnlockController::OnRocketUnlockWarningHandler(std::string text) {
    if (!warningText) return;
    warningText->text = text;
    if (warningTween) warningTween->Kill();
    engine::Transform* t = warningText->transform();
    t->SetLocalScale(engine::Vec3(0));
    warningTween = engine::DOScale(t, 1.f, 0.2f)->OnComplete([this, t] {
        warningTween = engine::DOScale(t, 0.f, 0.2f)->SetDelay(0.75f);
    });
}

// Looks the manager up again when the kept reference is empty. The result can still be null, so
// callers test it before use.
CurrencyManager* RocketUnlockController::Money() {
    if (!_money) _money = CurrencyManager::Instance;
    return _money.get();
}
