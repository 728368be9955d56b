#pragma once
// The planet ladder in planet order; the array index is the planet index.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/flight/PlanetData.h"

class PlanetsData {
public:
    std::vector<PlanetData> data;

    /// Number of planets.
    int Count() const { return static_cast<int>(data.size()); }
    /// The planet at `index`; an index outside the ladder (a damaged save) is logged and
    /// clamped into it, and an empty ladder gives a built-in home planet.
    const PlanetData& At(int index) const;

    /// Reads the planet's body radius, light, sky, announced part levels and collectable rows
    /// from its planets.json entry into `p`, and gives it its sky material. Values out of range
    /// are logged and replaced; a wrong JSON type throws (the caller drops the entry).
    static void ReadDetails(const nlohmann::json& entry, PlanetData& p, const std::string& source);
};
