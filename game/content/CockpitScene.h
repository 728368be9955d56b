#pragma once
// The cockpit panel (buy, free part, lift-off, the two balances) on the in-game screen, the
// garage's glow manager, and the launch-pad props: elevator, signboard, space port.
namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// Builds these objects of the level scene and sets their references.
void BuildCockpit(InstanceManager::Managers& managers, engine::Transform* ingameScreen);
