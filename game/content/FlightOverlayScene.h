#pragma once
// The flight overlay on the in-game screen: boost slider and button, extra fuel, heat and altitude
// gauges.
struct FlightData;
namespace InstanceManager {
class Managers;
}
namespace engine {
class Transform;
}

/// Builds these objects of the level scene (the extra-fuel offer from `flight`) and sets their
/// locator references.
void BuildFlightOverlay(InstanceManager::Managers& managers, engine::Transform* ingameScreen,
                        const FlightData& flight);
