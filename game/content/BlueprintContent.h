#pragma once
// Reads blueprints.json into plain values: each blueprint's section of the rocket, its growth
// per level (stars, power), the screen's timings and the blueprint camera. Nothing here throws:
// a damaged value is logged and its built-in value used.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/rocket/RocketPartType.h"

/// One blueprint: the part it upgrades, its card and its outline on the rocket.
struct BlueprintSection {
    std::string name, title, icon;
    int upgradeTypeId = 0;
    RocketPartType kind = RocketPartType::Empty;
    /// The section of the rocket a star is dropped on (world units around the rocket's foot).
    std::vector<engine::Vec2> outline;
    /// Stars the first level needs and their growth per level; power likewise.
    int initialMaxStars = 3;
    float maxStarsMultiplier = 1.4f;
    int initialPower = 10;
    float powerMultiplier = 1.5f;
};

/// What blueprints.json sets.
struct BlueprintSettings {
    /// Heat shield, fuel tank and engine, in that order.
    std::vector<BlueprintSection> sections;
    float animsDuration = 0.5f;
    float lightsLerpSpeed = 4;
    float cameraDuration = 0.8f;
    engine::Vec3 cameraPosition{0, 3.6f, -10.5f};
    engine::Vec3 cameraLookAt{0, 3.4f, 0};
    float cameraFov = 60;
    engine::Vec3 darknessPosition{0, 3.4f, 2.5f};
    engine::Vec3 darknessScale{24, 24, 1};
    engine::Vec3 darknessColor{0.03f, 0.05f, 0.13f};
};

class BlueprintContent {
public:
    BlueprintContent() = delete;

    /// blueprints.json from `dir` (empty: the shipped folder), checked.
    static BlueprintSettings Load(const std::filesystem::path& dir);
    /// The settings in `text`; `source` names it in log lines.
    static BlueprintSettings Parse(const std::string& text, const std::string& source);
};
