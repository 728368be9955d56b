#pragma once
// Offline earnings, VIP rewards, the player level and the high-score line.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildProgress(InstanceManager::Managers& managers, engine::Transform* ingameScreen);
