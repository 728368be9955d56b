#pragma once
// The planet ladder: placement, triggers, the sky, the lander.
namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// Builds these objects of the level scene and sets their locator references.
void BuildPlanets(InstanceManager::Managers& managers);
