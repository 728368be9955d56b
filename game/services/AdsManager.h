#pragma once
// The one way to advertisements. Until the mediation client lands no video is ever ready:
// every request returns false and the caller falls back (its "NotReady" look, the plain amount).
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "game/services/ParameterBag.h"

class AdsManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    /// The live instance, set when created.
    static AdsManager* instance;
    /// Invoked when any advertisement starts / ends, whatever the outcome.
    static std::vector<Callback> OnAnyAdVideoStarted;
    static std::vector<Callback> OnAnyAdVideoStopped;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    /// Shows a rewarded video; false when none can be shown now (no callback will follow).
    bool TryShowRewarded(Callback onFinished, Callback onSkipped, Callback onFailed, const ParameterBag& eventParams);
    /// Shows an interstitial; false when none is shown (onClosed is never called).
    bool TryShowInterstitial(Callback onClosed, const ParameterBag& eventParams);
};
