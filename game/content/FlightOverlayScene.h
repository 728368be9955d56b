#pragma once
// The flight overlay on the in-game screen: boost slider and button, extra fuel, heat and altitude gauges.
namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// Builds these objects of the level scene and sets their locator references.
void BuildFlightOverlay(InstanceManager::Managers& managers, engine::Transform* ingameScreen);
