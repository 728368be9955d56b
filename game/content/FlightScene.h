#pragma once
// The flight side of the level scene: launch pad, rocket manager and the rocket, and the
// managers the flight reads (distance, score, planets, camera).
namespace InstanceManager {
class Managers;
}

struct FlightData;

/// Builds the flight objects and sets their locator references.
void BuildFlight(InstanceManager::Managers& managers);
/// The flight's designer values of the content folder in use (read once per folder).
const FlightData& LoadedFlightData();
