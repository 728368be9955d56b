#pragma once
// The garage side of the level scene: desk, sell slot, input manager, cockpit.
namespace InstanceManager {
class Managers;
}

/// Builds the garage objects and sets their locator references.
void BuildGarage(InstanceManager::Managers& managers);
