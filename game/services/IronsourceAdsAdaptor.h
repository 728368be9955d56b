#pragma once
// Wraps the ad-mediation client behind the few operations the ads facade needs. Each show
// replaces the previous callback of its kind, so only the latest request is answered.
#include <functional>
#include <memory>

#include "platform/AdMediation.h"

class IronsourceAdsAdaptor {
public:
    using Callback = std::function<void()>;

    /// Takes the client instance; without an application key in `settings` logs
    /// "IronsourceAdsAdaptor => AppKey not found!" and never initialises it (no ad will be
    /// ready); else initialises it and loads a banner once it is initialised.
    explicit IronsourceAdsAdaptor(const platform::AdMediationSettings* settings);
    IronsourceAdsAdaptor(const IronsourceAdsAdaptor&) = delete;
    IronsourceAdsAdaptor& operator=(const IronsourceAdsAdaptor&) = delete;

    /// Shows the interstitial; `onClosed` runs when it closes.
    void ShowInterstitial(Callback onClosed);
    /// Shows the rewarded video; the result picks one of the three callbacks (null ones skipped).
    void ShowRewarded(Callback onFinished, Callback onSkipped, Callback onFailed);
    /// Shows / hides the loaded banner.
    void ShowBanner();
    void HideBanner();
    bool IsInterstitialReady() const;
    bool IsRewardedReady() const;

    /// The mediation client.
    platform::AdMediation& client() { return *_client; }

private:
    // Outlives the adaptor inside the client's pending callbacks, so a video that ends after
    // the scene went still answers the latest request.
    struct Pending {
        Callback onClosed;
        Callback onFinished, onSkipped, onFailed;
    };
    platform::AdMediation* _client;
    std::shared_ptr<Pending> _pending = std::make_shared<Pending>();
};
