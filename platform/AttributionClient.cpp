/*
 * Passes an event token on to the shared analytics sink as the single parameter of a "track_event"
 * line.
 */
#include "platform/AttributionClient.h"

#include <string>

#include "platform/AnalyticsSink.h"

namespace platform {

AttributionClient& AttributionClient::Instance() {
    static AttributionClient client;
    return client;
}

void AttributionClient::TrackEvent(std::string_view token) {
    AnalyticsSink::Instance().Send(kName, "track_event", {{"token", std::string(token)}});
}

}  // namespace platform
