#pragma once
// One rung of the planet ladder: where it floats, how fast rockets fly from it and how far
// their parts carry them. The planet templates, skies and icons join it with the planets.
#include <string>

struct PlanetData {
    int index = 0;
    std::string name;
    /// Template id of the planet object.
    std::string planet;
    /// World height at which the planet floats when it is the target.
    float height = 1000;
    float triggerRadius = 20;
    std::string iconSprite;
    /// Scales the flight distance of rockets launched from this planet.
    float moduleImpactMultiplier = 1;
    /// The rocket's base speed on flights from this planet (world units per second).
    float baseSpeed = 10;
};
