#pragma once
// How the rocket climbs (flight.json "speed"): the curves of its two speed phases, the top, the
// boosted and the overheated speed as factors of the base speed, how fast it turns to the
// steering angle, and how long an overheated engine takes to recover. The rocket manager
// carries them; the level's locator hands them to the rocket.
#include "engine/AnimationCurve.h"

struct RocketClimb {
    /// Speed over the first phase (0..1 of it), as a fraction of the base speed.
    engine::AnimationCurve firstMomentCurve;
    /// Extra speed over the second phase (0..1 of it), as a fraction of the surge to the top.
    engine::AnimationCurve secondMomentCurve;
    float topSpeedFactor = 1.4894f;
    float boostFactor = 1.2f;
    float overheatFactor = 0.8f;
    float steerResponse = 0.6f;
    /// Seconds an overheated engine takes to recover once the heat alert is gone.
    float overheatRepairSeconds = 0.5f;
};
