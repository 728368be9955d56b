/*
 * Keeps the state behind event logging: queued readiness checks, the collection switch and the
 * impression listeners. A check waits in _pending until enough calls of Poll have passed, then its
 * continuation runs inside that Poll. Events go straight through LogEvent to the sink, and
 * impressions straight to the listeners, with no queue between.
 */
#include "platform/AnalyticsEventsClient.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/AnalyticsSink.h"

namespace platform {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

AnalyticsEventsClient& AnalyticsEventsClient::Instance() {
    static AnalyticsEventsClient client;
    return client;
}

void AnalyticsEventsClient::CheckAndFixDependenciesAsync(CheckContinuation then) {
    // The status and the poll count are fixed here, so a later SetCheckResult does not alter a
    // check already under way.
    _pending.push_back({_checkStatus, _checkPolls, std::move(then)});
}

void AnalyticsEventsClient::Poll() {
    // Take the completed checks out first: a continuation may start another check.
    std::vector<PendingCheck> done;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // Counts down before testing: a check queued with 3 polls completes in the third Poll.
        if (--it->pollsLeft <= 0) {
            done.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // These checks have already left _pending, so checkPending() ignores them here, and a check
    // started by a continuation begins counting at the next Poll.
    for (auto& check : done)
        if (check.then) check.then(check.status);
}

void AnalyticsEventsClient::SetCheckResult(DependencyStatus status, int polls) {
    _checkStatus = status;
    _checkPolls = polls < 1 ? 1 : polls;
}

void AnalyticsEventsClient::LogEvent(std::string_view name,
                                     const std::vector<AnalyticsParameter>& params) {
    // Comes before the capture, so a dropped event does not appear in Captured() either.
    if (!_collectionEnabled) return;
    if (_capture) _captured.push_back({std::string(name), params});
    nlohmann::json p = nlohmann::json::object();
    for (const auto& param : params)
        std::visit([&](const auto& v) { p[param.name] = v; }, param.value);
    AnalyticsSink::Instance().Send(kName, name, p);
}

void AnalyticsEventsClient::OnImpression(const AdImpression& impression) {
    // A listener may remove itself (or another) while being told.
    std::vector<ImpressionListener> listeners;
    listeners.reserve(_listeners.size());
    for (const auto& [id, fn] : _listeners) listeners.push_back(fn);
    for (const auto& fn : listeners)
        if (fn) fn(impression);
}

int AnalyticsEventsClient::AddImpressionListener(ImpressionListener listener) {
    const int id = _nextListener++;
    _listeners[id] = std::move(listener);
    return id;
}

void AnalyticsEventsClient::RemoveImpressionListener(int id) {
    _listeners.erase(id);
}

// Leaves _nextListener running on, so an id from before the reset cannot remove a listener added
// after it.
void AnalyticsEventsClient::Reset() {
    _pending.clear();
    _checkStatus = DependencyStatus::Available;
    _checkPolls = 3;
    _collectionEnabled = true;
    _hasDefaultInstance = false;
    _listeners.clear();
    _capture = false;
    _captured.clear();
}

}  // namespace platform
