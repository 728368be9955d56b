#pragma once
// The planet ladder's manager: the saved current and target planets and their data. Placing
// the planets, the skies and advancing after a landing join it with the planets.
#include "engine/Component.h"
#include "game/flight/PlanetsData.h"

class PlanetManager : public engine::Component {
public:
    const PlanetsData* planetsData = nullptr;

    /// The saved "currentPlanet" (default 0).
    int GetCurrentPlanetIndex() const;
    /// The saved "targetPlanet" (default 1).
    int GetTargetPlanetIndex() const;
    /// The record of a planet (clamped into the ladder; logged when it had to clamp).
    const PlanetData& Data(int index) const;
    /// The record of the current planet.
    const PlanetData& CurrentData() const { return Data(GetCurrentPlanetIndex()); }
};
