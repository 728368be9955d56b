#pragma once
// The analytics-events client: named events with ordered parameters, a readiness check that
// completes asynchronously, the collection switch, and the relay of the ad-mediation client's
// impression data to whoever listens. Every logged event becomes one line of the analytics sink.
//
// The readiness check is a request that completes a few polls later: the main loop calls Poll()
// once per frame and the continuation runs there. The game starts no threads for it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/AdImpression.h"

namespace platform {

/// The outcome of the readiness check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The status's name as the error line prints it.
const char* ToString(DependencyStatus status);

/// One event parameter; the order of a list of them is kept.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

class AnalyticsEventsClient {
public:
    /// The client's name on every line it writes.
    static constexpr const char* kName = "analytics_events";

    /// One logged event as the client received it (tests).
    struct LoggedEvent {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };
    using CheckContinuation = std::function<void(DependencyStatus)>;
    using ImpressionListener = std::function<void(const AdImpression&)>;

    /// The game's one client.
    static AnalyticsEventsClient& Instance();

    /// Starts the readiness check; `then` runs from a later Poll() with the status.
    void CheckAndFixDependenciesAsync(CheckContinuation then);
    /// Advances pending readiness checks and runs the continuations of those that completed.
    void Poll();
    /// Whether a readiness check has not completed yet.
    bool checkPending() const { return !_pending.empty(); }
    /// What the next readiness checks report, after how many polls (a setting; tests).
    void SetCheckResult(DependencyStatus status, int polls);

    /// Switches event collection on or off; while off, logged events are dropped.
    void SetAnalyticsCollectionEnabled(bool enabled) { _collectionEnabled = enabled; }
    bool analyticsCollectionEnabled() const { return _collectionEnabled; }
    /// Takes the client's default application instance (after a check that reported Available).
    void FetchDefaultInstance() { _hasDefaultInstance = true; }
    bool hasDefaultInstance() const { return _hasDefaultInstance; }

    /// Logs an event with its parameters in the order given.
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params = {});

    /// Entry of the ad-mediation client: an advertisement was shown; tells every listener.
    void OnImpression(const AdImpression& impression);
    /// Registers a listener of impression data; returns its id.
    int AddImpressionListener(ImpressionListener listener);
    /// Removes a listener by id (an unknown id is ignored).
    void RemoveImpressionListener(int id);
    /// How many impression listeners are registered.
    size_t impressionListenerCount() const { return _listeners.size(); }

    /// Keeps every logged event in memory as well (tests).
    void SetCapture(bool on) { _capture = on; }
    const std::vector<LoggedEvent>& Captured() const { return _captured; }
    void ClearCaptured() { _captured.clear(); }
    /// Back to the state of a fresh process (tests).
    void Reset();

private:
    struct PendingCheck {
        DependencyStatus status;
        int pollsLeft;
        CheckContinuation then;
    };
    std::vector<PendingCheck> _pending;
    DependencyStatus _checkStatus = DependencyStatus::Available;
    int _checkPolls = 3;
    bool _collectionEnabled = true;
    bool _hasDefaultInstance = false;
    std::map<int, ImpressionListener> _listeners;
    int _nextListener = 1;
    bool _capture = false;
    std::vector<LoggedEvent> _captured;
};

}  // namespace platform
