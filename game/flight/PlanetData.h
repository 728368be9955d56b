#pragma once
// One rung of the planet ladder: where it floats, how big it is, its sky, how fast rockets fly
// from it, how far their parts carry them, and what it announces to the player.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/flight/ComponentMaxLevel.h"
#include "game/flight/CustomSkybox.h"

struct PlanetData {
    int index = 0;
    std::string name;
    /// Template id of the planet object (its look is the mesh of the same id).
    std::string planet;
    /// World height at which the planet floats when it is the target.
    float height = 1000;
    /// Radius of the landing trigger; the detection sphere is three times as large.
    float triggerRadius = 20;
    /// Radius of the planet's body in the template (the trigger must enclose it).
    float radius = 15;
    std::string iconSprite;
    float lightIntensity = 1;
    /// Scales the flight distance of rockets launched from this planet.
    float moduleImpactMultiplier = 1;
    /// The rocket's base speed on flights from this planet (world units per second).
    float baseSpeed = 10;
    engine::Color lightColor{1, 1, 1, 1};
    CustomSkybox skybox;
    std::vector<ComponentMaxLevel> componentMaxLevels;
    /// Collectable rows on a flight from this planet.
    int currentPlanetCollectablePhaseCount = 0;

    int Index() const { return index; }
    /// The first announced level of `type`: true with it in `maxLevel`, else false and 0.
    bool TryGetComponentMaxLevel(ComponentType type, int& maxLevel) const {
        for (const ComponentMaxLevel& c : componentMaxLevels)
            if (c.componentType == type) {
                maxLevel = c.maxLevel;
                return true;
            }
        maxLevel = 0;
        return false;
    }
};
