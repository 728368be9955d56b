/*
 * Turns each reporting call into one Send on the shared analytics sink under this client's name.
 * The level reports go through SendLevel and differ only in the event name, while CustomEvent
 * builds its own parameter object from the bag.
 */
#include "platform/GameAnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "platform/AnalyticsSink.h"

namespace platform {

namespace {
void SendLevel(const char* event, int level) {
    AnalyticsSink::Instance().Send(GameAnalyticsClient::kName, event, {{"level", level}});
}
}  // namespace

GameAnalyticsClient& GameAnalyticsClient::Instance() {
    static GameAnalyticsClient client;
    return client;
}

void GameAnalyticsClient::LevelStart(int level) {
    SendLevel("level_start", level);
}

void GameAnalyticsClient::LevelComplete(int level) {
    SendLevel("level_complete", level);
}

void GameAnalyticsClient::LevelFail(int level) {
    SendLevel("level_fail", level);
}

void GameAnalyticsClient::ShowSettingsView() {
    // No parameters are passed, so Send gets its null default and writes an empty object.
    AnalyticsSink::Instance().Send(kName, "show_settings_view");
}

void GameAnalyticsClient::CustomEvent(std::string_view eventName, int level,
                                      const std::map<std::string, std::string>& params) {
    nlohmann::json p = nlohmann::json::object();
    // Bag values stay text: "3" is written as a string, while the level below is a number.
    for (const auto& [key, value] : params) p[key] = value;
    // The level number is the client's own field: a bag entry of the same name cannot hide it.
    p["level"] = level;
    AnalyticsSink::Instance().Send(kName, eventName, p);
}

}  // namespace platform
