#pragma once
// Loads the flight's content files: flight.json, planets.json and rockets.json. Nothing here
// throws: a missing or damaged file or entry is logged and replaced by built-in values, so the
// level scene always has curves, at least one planet and rocket 0.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/content/FlightData.h"
#include "game/flight/PlanetsData.h"
#include "game/rocket/RocketsData.h"

/// One mount of a rocket template as the catalogue describes it.
struct RocketMount {
    std::string slot;  // SlotPosition name
    std::string side;  // "left", "right", "mid", "tank", "shield"
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 colliderSize{0.5f, 1.6f, 0.5f};
    bool active = false;
    int level = 0;
};

/// The layout of one rocket template.
struct RocketLayout {
    std::string templateId = "rocket0";
    std::string body = "rocket/0";
    engine::Vec3 lander{0, -0.6f, 0};
    std::vector<RocketMount> mounts;
};

class FlightContent {
public:
    FlightContent() = delete;

    /// flight.json from `dir`.
    static FlightData LoadFlight(const std::filesystem::path& dir);
    static FlightData ParseFlight(const std::string& text, const std::string& source);
    /// The camera rig and the flight effects of flight.json in `dir`; a damaged part is logged
    /// and the built-in rig used.
    static RigData LoadRig(const std::filesystem::path& dir);
    static RigData ParseRig(const std::string& text, const std::string& source);
    /// planets.json from `dir`.
    static PlanetsData LoadPlanets(const std::filesystem::path& dir);
    static PlanetsData ParsePlanets(const std::string& text, const std::string& source);
    /// rockets.json from `dir`: the catalogue (templates left for the scene to bind) and each
    /// rocket's template layout, in catalogue order.
    static RocketsData LoadRockets(const std::filesystem::path& dir,
                                   std::vector<RocketLayout>& layouts);
    static RocketsData ParseRockets(const std::string& text, const std::string& source,
                                    std::vector<RocketLayout>& layouts);
    /// Rocket 0's built-in layout (used when the file has none).
    static RocketLayout BuiltInLayout();
};
