#pragma once
// The planet ladder in the level scene: the planet manager's two parents, the planet
// templates (body, atmosphere, landing trigger, detection sphere, orbit) and the new-planet
// announcement.
#include "engine/Engine.h"
#include "game/flight/PlanetData.h"

namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// The layer of the planets' spheres.
inline constexpr int kPlanetLayer = 12;

/// The template of a planet record: a "Planet <index>" root with the Planet component and its
/// landing trigger, a "Body" and an "Atmosphere" of the record's look, a "Detector" sphere and,
/// for some looks, an "Orbit" that turns.
engine::Prefab MakePlanetTemplate(const PlanetData& record);

/// Builds these objects of the level scene and sets their locator references.
void BuildPlanets(InstanceManager::Managers& managers);
