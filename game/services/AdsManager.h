#pragma once
// The one way to advertisements. Game code asks it for a rewarded video (pays a bonus when
// watched to the end) or an interstitial; it decides whether one may be shown, keeps the
// cooldown between interstitials, reports every step to analytics and tells the audio when a
// video starts and stops. A refused request returns false and the caller falls back (its
// "NotReady" look, the plain amount).
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/core/RemoteVariable.h"
#include "game/services/AdVideoEvent.h"
#include "game/services/IronsourceAdsAdaptor.h"
#include "game/services/ParameterBag.h"

class BannerCanvas;

namespace Orrinth::Scripts::Managers {

class AdsManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    /// The live instance, set when created.
    static AdsManager* instance;
    /// Invoked when any advertisement starts playing.
    static AdVideoEvent OnAnyAdVideoStarted;
    /// Invoked when any advertisement ends, whatever the outcome.
    static AdVideoEvent OnAnyAdVideoStopped;

    /// The mediation settings asset (application key); null: the client's own settings.
    const platform::AdMediationSettings* settings = nullptr;
    /// A finished rewarded video also restarts the interstitial cooldown.
    RemoteBoolSO* remoteIsRewardedResetsInterTimer = nullptr;
    /// Cooldown in seconds between interstitials.
    RemoteFloatSO* remoteInterTimer = nullptr;
    /// The cooldown counter survives restarts (false: it starts from 0 at every start).
    RemoteBoolSO* remotePersistentInterTimer = nullptr;
    /// The counter counts scaled game seconds (false: real seconds).
    RemoteBoolSO* remoteGameSpeedAffectsInterTimer = nullptr;
    /// Interstitials begin at this many successful flights (-1: once a planet is reached).
    RemoteIntegerSO* remoteInterStartLevel = nullptr;
    /// The banner strip.
    BannerCanvas* bannerCanvas = nullptr;

    void Awake() override;
    void Start() override;
    /// Steps the mediation client with real seconds (the game's frame loop drives it).
    void Update() override;
    void OnDestroy() override;

    /// Shows a rewarded video; false when none can be shown now (no callback will follow),
    /// true when one plays: then exactly one of the given callbacks runs when it ends.
    bool TryShowRewarded(Callback onFinished, Callback onSkipped, Callback onFailed,
                         const ParameterBag& eventParams);
    /// Shows an interstitial; false when none is shown (onClosed is never called).
    bool TryShowInterstitial(Callback onClosed, const ParameterBag& eventParams);

    /// Whether the interstitial cooldown is over.
    bool IsInterCooldownFinished() const;
    /// Restarts the interstitial cooldown.
    void ResetInterTimer();
    /// The adaptor (null before Awake).
    IronsourceAdsAdaptor* adaptor() { return _adaptor.get(); }

    /// Every analytics send of the facade goes through these two (easy to re-route):
    /// a game-analytics custom event, and an event of the analytics-events client.
    static void SendAnalytics(const std::string& eventName, const ParameterBag& params);
    static void SendAnalyticsEvent(const std::string& eventName);

private:
    engine::Routine InterTimerTicker(bool scaled);
    bool InterStartGateOpen() const;

    std::unique_ptr<IronsourceAdsAdaptor> _adaptor;
};

}  // namespace Orrinth::Scripts::Managers

using Orrinth::Scripts::Managers::AdsManager;
