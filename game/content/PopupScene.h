#pragma once
// The shared popup, toast and attention-tween services.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildPopups(InstanceManager::Managers& managers, engine::Transform* uiRoot);
