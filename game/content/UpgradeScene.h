#pragma once
// The upgrade panel and its three diamond upgrades on the in-game screen.
namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// Builds these objects of the level scene and sets their locator references.
void BuildUpgrades(InstanceManager::Managers& managers, engine::Transform* ingameScreen);
