/*
 * Turns analytics.json into settings: Load picks the folder and reads the text, and Parse checks
 * it.
 */
#include "game/content/AnalyticsContent.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/content/ContentFile.h"

AnalyticsSettings AnalyticsContent::Load(const std::filesystem::path& dir) {
    return Parse(ContentFile::Text(dir.empty() ? std::filesystem::path(ORBIT_CONTENT_DIR) : dir,
                                   "analytics.json"));
}

AnalyticsSettings AnalyticsContent::Parse(const std::string& text) {
    AnalyticsSettings s;
    // With exceptions off, damaged text yields a discarded value, which is not an object and so
    // takes the same warning path as a missing name.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("adPlatform") || !j["adPlatform"].is_string()) {
        engine::Log::Warn(
            "analytics.json is missing or has no adPlatform text; impressions carry an empty "
            "ad_platform");
        return s;
    }
    s.adPlatform = j["adPlatform"].get<std::string>();
    return s;
}
