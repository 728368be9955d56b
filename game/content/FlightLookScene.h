#pragma once
// The look of a flight (flightfx.json): the sky from the ground to space, the target planet in
// the sky, and the engine's flame, smoke, streaks, boost, overheat and landing effects.
#include "game/core/Managers.h"

/// Adds the flight's look to the level scene (after the planets and the camera rig).
void BuildFlightLook(InstanceManager::Managers& managers);
