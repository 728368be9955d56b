#pragma once
// The widgets of the root screens: pre-game, success with the multiplier arc, fail.
namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// Builds these objects of the level scene and sets their locator references.
void BuildScreens(InstanceManager::Managers& managers, engine::Transform* screens);
