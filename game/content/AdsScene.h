#pragma once
// The advertisement facade, the banner and the full-screen placeholder advertisement.
namespace InstanceManager {
class Managers;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Builds these objects of the level scene and sets their locator references.
void BuildAds(InstanceManager::Managers& managers, engine::Transform* uiRoot);
