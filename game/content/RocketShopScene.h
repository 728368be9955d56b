#pragma once
// The rocket shop popup, the rockets button and the next-rocket button.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildRocketShop(InstanceManager::Managers& managers, engine::Transform* ingameScreen);
