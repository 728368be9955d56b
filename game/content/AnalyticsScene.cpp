#include "game/content/AnalyticsScene.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/content/ContentFile.h"
#include "game/content/GameAssets.h"
#include "game/services/ControllerFirebase.h"
#include "game/services/LogList.h"
#include "game/services/OrrinthAnalytics.h"
#include "game/services/RateUs.h"
#include "game/services/SaveToLogs.h"

namespace {

// Reads the ad platform name from data/analytics.json; a missing or damaged file is logged and
// the impressions carry an empty name rather than a made-up one.
std::string LoadAdPlatform() {
    std::filesystem::path dir = GameAssets::Instance().contentDir;
    if (dir.empty()) dir = ORBIT_CONTENT_DIR;
    nlohmann::json j = nlohmann::json::parse(ContentFile::Text(dir, "analytics.json"), nullptr, false);
    if (!j.is_object() || !j.contains("adPlatform") || !j["adPlatform"].is_string()) {
        engine::Log::Warn(
            "analytics.json is missing or has no adPlatform text; impressions carry an empty "
            "ad_platform");
        return {};
    }
    return j["adPlatform"].get<std::string>();
}

}  // namespace

LogList& PlayLog() {
    static LogList log;
    return log;
}

void BuildAnalytics(engine::GameObject* game) {
    GameAssets& assets = GameAssets::Instance();
    // Each on its own child: the events controller hides and destroys its own object when a
    // second one appears, which must not take the rest of "Game" with it.
    engine::GameObject* analytics = engine::NewObject("Analytics", game->transform());
    analytics->AddComponent<OrrinthAnalytics>()->levelIndex = &assets.Int("LevelIndex");
    analytics->AddComponent<SaveToLogs>()->logs = &PlayLog();
    analytics->AddComponent<RateUs>()->appstoreReviewLevel =
        &assets.RemoteInteger("appstoreReviewLevel");
    auto* events =
        engine::NewObject("AnalyticsEvents", game->transform())->AddComponent<ControllerFirebase>();
    events->adPlatform = LoadAdPlatform();
}
