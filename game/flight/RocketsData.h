#pragma once
// The rocket catalogue: per rocket its template and where it stands on the launch pad. Prices,
// unlocks and the shop's stats join it with the rocket shop.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

struct RocketData {
    int index = 0;
    std::string rocketName;
    /// Id of the rocket's template (the content builds `rocket` from it).
    std::string templateId;
    /// Builds the rocket body (its root carries the RocketController).
    engine::Prefab rocket;
    /// Where the launch pad stands for this rocket.
    engine::Vec3 spacePortPos{0, 0, 0};
    engine::Vec3 cameraOffset{0, 0, 0};
    int slotCount = 0;
};

class RocketsData {
public:
    std::vector<RocketData> data;

    int Count() const { return static_cast<int>(data.size()); }
    /// The rocket at `index`; an index outside the catalogue (a damaged save) is logged and
    /// rocket 0 is used. Null for an empty catalogue.
    const RocketData* At(int index) const;
};
