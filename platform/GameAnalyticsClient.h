#pragma once
// The game-analytics client: level start, completion and failure reports, its settings view and
// custom events carrying a level number and a parameter bag. Every call becomes one line of the
// analytics sink; nothing here blocks or reports failure to the game.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class GameAnalyticsClient {
public:
    /// The client's name on every line it writes.
    static constexpr const char* kName = "game_analytics";

    /// The game's one client.
    static GameAnalyticsClient& Instance();

    /// Reports that a level started ("level_start" with the level number).
    void LevelStart(int level);
    /// Reports that a level was completed ("level_complete").
    void LevelComplete(int level);
    /// Reports that a level was failed ("level_fail").
    void LevelFail(int level);
    /// Opens the client's privacy and consent view (recorded as "show_settings_view").
    void ShowSettingsView();
    /// Sends a custom event with the level number and the bag's entries as parameters.
    void CustomEvent(std::string_view eventName, int level,
                     const std::map<std::string, std::string>& params = {});
};

}  // namespace platform
