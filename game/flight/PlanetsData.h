#pragma once
// The planet ladder in planet order; the array index is the planet index.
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
};
