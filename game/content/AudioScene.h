#pragma once
// The audio manager, the settings popup and its toggles.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildAudio(InstanceManager::Managers& managers, engine::Transform* ingameScreen);
