/*
 * Offers extra fuel at most once per spawned rocket and pays it out after a rewarded video. Update
 * watches the tank fraction, MakeOffer picks the share and opens the popup, and a click hands that
 * share to the video's callback, which raises OnExtraFuelRewardedWatched; the tank is only read
 * here, never filled. Opening and closing share _popTween, so each kills the running tween before
 * starting its own.
 */
#include "game/flight/ExtraFuelButton.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"
#include "game/core/Managers.h"
#include "game/flight/PlanetManager.h"
#include "game/flight/RocketController.h"
#include "game/rocket/FuelTankController.h"
#include "game/rocket/GarageLinks.h"
#include "game/services/AdsManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RefusalMessage.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void ExtraFuelButton::OnEnable() {
    _subscriptions += EventManager::OnRocketSpawned.Subscribe(
        Bind<&ExtraFuelButton::OnRocketSpawnedHandler>(this));
    _subscriptions += EventManager::OnGameSucceeded.Subscribe(
        Bind<&ExtraFuelButton::OnGameSucceededHandler>(this));
    _subscriptions +=
        EventManager::OnFuelEmpty.Subscribe(Bind<&ExtraFuelButton::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&ExtraFuelButton::OnRocketStartLandingHandler>(this));
}

void ExtraFuelButton::OnDisable() {
    _subscriptions.Release();
    if (_popTween) _popTween->Kill();
}

void ExtraFuelButton::OnRocketSpawnedHandler(RocketController* rc) {
    rocketController = rc;
    isExtraFuelButtonShow = false;
}

void ExtraFuelButton::Update() {
    // The flag ends the check for the rest of the flight; a new rocket clears it.
    if (!rocketController || isExtraFuelButtonShow) return;
    const FuelTankController* tank = rocketController->fuelTank;
    // A tank without capacity has no fraction to compare; it is never offered a refill.
    if (!tank || !(tank->fuelCapacity > 0)) return;
    // With lowFuel at 0.2 and a capacity of 50, the offer comes once fuel drops below 10.
    if (tank->CurrentFuel() / tank->fuelCapacity < lowFuel) {
        // Set before MakeOffer, so the offer is spent even when MakeOffer backs out; otherwise
        // every later frame would try again.
        isExtraFuelButtonShow = true;
        MakeOffer();
    }
}

void ExtraFuelButton::MakeOffer() {
    auto* m = InstanceManager::Managers::instance;
    // Missing managers count as planet 0, which gets no offer.
    const int planet = m && m->planetManager ? m->planetManager->GetCurrentPlanetIndex() : 0;
    if (planet <= 0) return;
    // An empty list keeps the last share, 0.2 at first.
    if (!refills.empty())
        _randomPercent = refills[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(refills.size())))];
    // Rounded, not truncated, so a product just under a whole number still shows that number: 0.3
    // reads "+30%".
    if (percentText)
        percentText->text =
            "+" + std::to_string(static_cast<int>(std::lround(_randomPercent * 100))) + "%";
    OpenPopup();
}

bool ExtraFuelButton::IsOpen() const {
    return extraFuelPopupController && extraFuelPopupController->activeSelf();
}

void ExtraFuelButton::OpenPopup() {
    if (!extraFuelPopupController) return;
    // A closing tween left running would work against this one and then switch the popup off.
    if (_popTween) _popTween->Kill();
    engine::Transform* t = extraFuelPopupController->transform();
    extraFuelPopupController->SetActive(true);
    t->SetLocalScale(engine::Vec3(0));
    _popTween = engine::DOScale(t, 1.f, 0.4f)->SetEase(engine::Ease::OutExpo);
}

void ExtraFuelButton::ClosePopup(bool withSound) {
    // Also guards the null popup. A popup that is still shrinking counts as open, because it is
    // deactivated only when the tween completes.
    if (!IsOpen()) return;
    if (withSound) GarageLinks::PlaySound("close_buttons_2");
    if (_popTween) _popTween->Kill();
    engine::GameObject* popup = extraFuelPopupController;
    _popTween = engine::DOScale(popup->transform(), 0.f, 0.4f)
                    ->SetEase(engine::Ease::OutExpo)
                    ->OnComplete([popup] { popup->SetActive(false); });
}

void ExtraFuelButton::ClickExtraFuelButton() {
    AdsManager* ads = AdsManager::instance;
    // The video may end after this scene is gone; the reward then goes nowhere (a new rocket
    // on the pad must not be topped up by an old flight's offer).
    engine::Ref<ExtraFuelButton> self(this);
    // Copied at the click, so the payout matches this offer even if _randomPercent changes during
    // the video.
    const float percent = _randomPercent;
    const bool shown = ads && ads->TryShowRewarded(
                                  [self, percent] {
                                      if (!self) return;
                                      EventManager::OnExtraFuelRewardedWatched.Raise(percent);
                                      self->ClosePopup(true);
                                  },
                                  {}, {}, OrrinthAnalytics::ButtonsParams::ExtraFuel);
    // When a video is shown, the popup stays up until the reward callback closes it.
    if (shown) return;
    if (claimAnimator) claimAnimator->SetTrigger("NotReady");
    RefusalMessage::NoAdReady(claimAnimator);
}
