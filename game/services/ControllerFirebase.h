#pragma once
// Reports to the analytics-events client: checks the client's readiness at start, forwards every
// ad impression with its revenue (twice, under two event names) and logs a completed-level
// milestone at fixed lift-off counts. One instance runs for the whole process.
#include <string>

#include "engine/Component.h"
#include "game/core/Subscriptions.h"

namespace platform {
struct AdImpression;
}

class ControllerFirebase : public engine::Component {
public:
    /// The instance in charge (null until the first one is created).
    static inline ControllerFirebase* Instance = nullptr;
    /// The "ad_platform" parameter of forwarded impressions (set in the scene from the content).
    std::string adPlatform;

    /// The first one takes charge, survives scene loads, starts the readiness check and listens
    /// to impressions; a later one hides and destroys itself.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// Polls the readiness check (its continuation runs here, on the main loop).
    void Update() override;
    /// Stops listening; the instance slot is freed.
    void OnDestroy() override;

    void OnGameSucceededHandler();
    /// Logs "levelcompleted" followed by `level` when it is a milestone lift-off count.
    void SendFirebaseCompletedEvent(int level);
    /// Logs the six parameters of an impression as "ad_impression", then "custom_ad_impression".
    void ImpressionSuccessEvent(const platform::AdImpression& impression);
    /// Whether a lift-off count earns a milestone event (5, 10, 15, 20, 30, 40, …, 100).
    static bool IsMilestone(int level);

private:
    bool _inCharge = false;
    int _impressionListener = 0;
    int _mediationListener = 0;
    Orrinth::Core::Subscriptions _subscriptions;
};
