#pragma once
// The attribution client: tracks an event by its token (one line of the analytics sink).
#include <string_view>

namespace platform {

class AttributionClient {
public:
    /// The client's name on every line it writes.
    static constexpr const char* kName = "attribution";

    /// The game's one client.
    static AttributionClient& Instance();

    /// Tracks the event with this token ("track_event" with the token).
    void TrackEvent(std::string_view token);
};

}  // namespace platform
