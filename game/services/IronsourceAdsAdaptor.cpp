/*
 * Links show requests to the process-wide mediation client. The constructor starts the client
 * unless that has already happened; each show stores its callbacks in the shared Pending and gives
 * the client a lambda that looks them up when the video ends.
 */
#include "game/services/IronsourceAdsAdaptor.h"

#include <memory>

#include "engine/Log.h"

IronsourceAdsAdaptor::IronsourceAdsAdaptor(const platform::AdMediationSettings* settings)
    : _client(&platform::AdMediation::Instance()) {
    if (!settings || settings->appKey.empty()) {
        engine::Log::Error("IronsourceAdsAdaptor => AppKey not found!");
        return;
    }
    if (_client->IsInitialized()) return;  // the client is initialised once per process
    // The notification may come after this adaptor is gone: it holds only the client.
    platform::AdMediation* client = _client;
    // The listener needs its own id to unregister, but the id exists only once
    // AddInitializedListener returns, so it is filled in through a shared int.
    auto token = std::make_shared<int>(0);
    *token = client->AddInitializedListener([client, token] {
        client->RemoveInitializedListener(*token);
        client->LoadBanner();
    });
    // Called after the listener is registered, so a notification sent during Init is not missed.
    client->Init(settings->appKey);
}

void IronsourceAdsAdaptor::ShowInterstitial(Callback onClosed) {
    _pending->onClosed = std::move(onClosed);
    std::shared_ptr<Pending> pending = _pending;
    _client->ShowInterstitial([pending] {
        // Works on a copy because the callback may request another interstitial, which would
        // replace pending->onClosed while it is still running.
        Callback cb = pending->onClosed;
        if (cb) cb();
    });
}

void IronsourceAdsAdaptor::ShowRewarded(Callback onFinished, Callback onSkipped,
                                        Callback onFailed) {
    // All three are replaced together, so a null argument also clears what an earlier request left
    // there.
    _pending->onFinished = std::move(onFinished);
    _pending->onSkipped = std::move(onSkipped);
    _pending->onFailed = std::move(onFailed);
    std::shared_ptr<Pending> pending = _pending;
    _client->ShowRewardedVideo([pending](platform::AdResult result) {
        // Stays empty when the chosen callback is null, and the call below is then skipped.
        Callback cb;
        switch (result) {
            case platform::AdResult::Finished:
                cb = pending->onFinished;
                break;
            case platform::AdResult::Skipped:
                cb = pending->onSkipped;
                break;
            case platform::AdResult::Failed:
                cb = pending->onFailed;
                break;
        }
        if (cb) cb();
    });
}

void IronsourceAdsAdaptor::ShowBanner() {
    _client->ShowBanner();
}
void IronsourceAdsAdaptor::HideBanner() {
    _client->HideBanner();
}
bool IronsourceAdsAdaptor::IsInterstitialReady() const {
    return _client->IsInterstitialReady();
}
bool IronsourceAdsAdaptor::IsRewardedReady() const {
    return _client->IsRewardedVideoAvailable();
}
