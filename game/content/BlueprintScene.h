#pragma once
// The blueprint screen and its star upgrades.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildBlueprints(InstanceManager::Managers& managers, engine::Transform* uiRoot);
