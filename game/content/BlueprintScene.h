#pragma once
// The blueprint screen and its star upgrades.
struct BlueprintSettings;
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene from `settings` and sets their locator references.
void BuildBlueprints(InstanceManager::Managers& managers, engine::Transform* uiRoot,
                     const BlueprintSettings& settings);
