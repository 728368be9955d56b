#pragma once
// The discovery popup after a landing.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildPlanetPopup(InstanceManager::Managers& managers, engine::Transform* screensRoot);
