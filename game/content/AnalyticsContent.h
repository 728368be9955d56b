#pragma once
// Reads analytics.json into plain values: the advertisement platform name sent with every
// impression. Nothing here throws.
#include <filesystem>
#include <string>

/// What analytics.json sets.
struct AnalyticsSettings {
    /// The ad platform named in impressions; empty when the file has none (logged).
    std::string adPlatform;
};

class AnalyticsContent {
public:
    AnalyticsContent() = delete;

    /// analytics.json from `dir` (empty: the shipped folder), checked.
    static AnalyticsSettings Load(const std::filesystem::path& dir);
    /// The settings in `text`; a missing or damaged platform name is logged and left empty
    /// rather than made up.
    static AnalyticsSettings Parse(const std::string& text);
};
