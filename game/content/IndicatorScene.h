#pragma once
// The planet arrow, the launch arrow and the canvas of the collectable pointers.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildIndicators(InstanceManager::Managers& managers, engine::Transform* indicatorCanvas);
