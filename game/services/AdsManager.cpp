/*
 * Decides whether a rewarded or interstitial advertisement may start, reports each stage to
 * analytics, and raises the shared started and stopped events around playback. Awake builds the
 * adaptor that the Try methods need, Start launches the once-a-second counter, and Update steps
 * the mediation client. The counter lives in the save data, where the cooldown check reads it and
 * the advertisement endings reset it. A Try method returns true once it has handed the show to the
 * adaptor; the outcome arrives through the callbacks.
 */
#include "game/services/AdsManager.h"

#include "engine/Engine.h"
#include "game/core/SaveManager.h"
#include "game/services/OrrinthAnalytics.h"
#include "platform/AnalyticsEventsClient.h"

using GameData::Scripts::Managers::SaveManager;

namespace Orrinth::Scripts::Managers {

AdsManager* AdsManager::instance = nullptr;
AdVideoEvent AdsManager::OnAnyAdVideoStarted;
AdVideoEvent AdsManager::OnAnyAdVideoStopped;

void AdsManager::SendAnalytics(const std::string& eventName, const ParameterBag& params) {
    OrrinthAnalytics::SendEvent(eventName, params);
}

void AdsManager::SendAnalyticsEvent(const std::string& eventName) {
    platform::AnalyticsEventsClient::Instance().LogEvent(eventName);
}

void AdsManager::Awake() {
    instance = this;
    _adaptor = std::make_unique<IronsourceAdsAdaptor>(
        settings ? settings : &platform::AdMediation::Instance().settings());
    // The saved count carries over only when the remote flag exists and is true; otherwise each
    // Awake starts the cooldown from 0.
    if (!(remotePersistentInterTimer && remotePersistentInterTimer->value()))
        SaveManager::SetInt(SaveManager::interTimer, 0);
}

void AdsManager::Start() {
    // The flag is read once here, so a later change does not affect the ticker already running.
    StartCoroutine(InterTimerTicker(remoteGameSpeedAffectsInterTimer &&
                                    remoteGameSpeedAffectsInterTimer->value()));
}

void AdsManager::Update() {
    // Only the current instance steps the client, so a second live manager does not advance
    // advertisement time twice in a frame.
    if (instance == this)
        platform::AdMediation::Instance().Step(
            static_cast<double>(engine::Time::unscaledDeltaTime()));
}

void AdsManager::OnDestroy() {
    // A newer manager may already have taken the pointer in its Awake, and clearing it
    // unconditionally would lose that one.
    if (instance == this) instance = nullptr;
}

engine::Routine AdsManager::InterTimerTicker(bool scaled) {
    while (true) {
        if (scaled)
            co_await engine::WaitForSeconds{1.f};
        else
            co_await engine::WaitForSecondsRealtime{1.f};
        const int t = SaveManager::GetInt(SaveManager::interTimer, 0);
        // A counter past any sensible cooldown stops growing instead of overflowing.
        SaveManager::SetInt(SaveManager::interTimer, t < 0 ? 1 : (t >= 1 << 30 ? t : t + 1));
    }
}

bool AdsManager::IsInterCooldownFinished() const {
    const float cooldown = remoteInterTimer ? remoteInterTimer->value() : 0.f;
    // With a cooldown of 30, a count of 29 refuses and 30 passes. A missing remote value means a
    // cooldown of 0.
    return cooldown <= static_cast<float>(SaveManager::GetInt(SaveManager::interTimer, 0));
}

void AdsManager::ResetInterTimer() {
    SaveManager::SetInt(SaveManager::interTimer, 0);
}

bool AdsManager::InterStartGateOpen() const {
    const int startLevel = remoteInterStartLevel ? remoteInterStartLevel->value() : 0;
    // A start level of -1 switches the test from the lift-off count to the planet: any nonzero
    // current planet opens the gate.
    if (startLevel == -1) return SaveManager::GetInt(SaveManager::currentPlanet, 0) != 0;
    return SaveManager::GetInt(SaveManager::lift_off_success, 1) >= startLevel;
}

bool AdsManager::TryShowRewarded(Callback onFinished, Callback onSkipped, Callback onFailed,
                                 const ParameterBag& eventParams) {
    SendAnalytics(OrrinthAnalytics::Events::RewardedTapped, eventParams);
    // The tap is already reported at this point. On false none of the three callbacks runs, so the
    // caller has to handle that case itself.
    if (!_adaptor || !_adaptor->IsRewardedReady()) return false;
    SendAnalytics(OrrinthAnalytics::Events::RewardedStarted, eventParams);
    OnAnyAdVideoStarted.Invoke();
    // The video may end after this scene is gone: the endings hold only process-wide assets.
    RemoteBoolSO* resets = remoteIsRewardedResetsInterTimer;
    // Copied because the callbacks can run after this call returns, when the caller's bag may be
    // gone.
    const ParameterBag params = eventParams;
    _adaptor->ShowRewarded(
        [params, resets, onFinished] {
            SendAnalytics(OrrinthAnalytics::Events::RewardedSuccessful, params);
            SendAnalyticsEvent("watch_rewarded");
            // The caller's callback runs before the timer reset and the stopped event, so stopped
            // listeners see its effects.
            if (onFinished) onFinished();
            if (resets && resets->value()) SaveManager::SetInt(SaveManager::interTimer, 0);
            OnAnyAdVideoStopped.Invoke();
        },
        [params, onSkipped] {
            SendAnalytics(OrrinthAnalytics::Events::RewardedSkipped, params);
            if (onSkipped) onSkipped();
            OnAnyAdVideoStopped.Invoke();
        },
        [params, onFailed] {
            SendAnalytics(OrrinthAnalytics::Events::RewardedFailed, params);
            if (onFailed) onFailed();
            OnAnyAdVideoStopped.Invoke();
        });
    return true;
}

bool AdsManager::TryShowInterstitial(Callback onClosed, const ParameterBag& eventParams) {
    // A closed gate returns before anything is reported, whereas a running cooldown still leaves a
    // tap event.
    if (!InterStartGateOpen()) return false;
    SendAnalytics(OrrinthAnalytics::Events::InterTapped, eventParams);
    if (!IsInterCooldownFinished() || !_adaptor || !_adaptor->IsInterstitialReady()) return false;
    SendAnalytics(OrrinthAnalytics::Events::InterStarted, eventParams);
    OnAnyAdVideoStarted.Invoke();
    const ParameterBag params = eventParams;
    _adaptor->ShowInterstitial([params, onClosed] {
        SendAnalytics(OrrinthAnalytics::Events::InterSuccessful, params);
        if (onClosed) onClosed();
        // The reset comes after onClosed, so an interstitial requested inside that callback is
        // still judged by the old count.
        SaveManager::SetInt(SaveManager::interTimer, 0);
        OnAnyAdVideoStopped.Invoke();
    });
    return true;
}

}  // namespace Orrinth::Scripts::Managers
