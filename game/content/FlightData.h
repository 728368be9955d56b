#pragma once
// The flight's designer values (game/content/data/flight.json): the two speed-phase curves,
// the heat grace time, the distance each part level adds, and the garage view.
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"

struct FlightData {
    engine::AnimationCurve firstMomentCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve secondMomentCurve = engine::AnimationCurve::Constant(0, 1, 0);
    float maxHeatTime = 2;
    /// Index = part level (0 = empty mount).
    std::vector<float> moduleLevelImpacts;
    engine::Vec3 garageCameraPosition{0, 4, -12};
    engine::Vec3 garageCameraEuler{8, 0, 0};
    float garageCameraFov = 60;
    engine::Vec3 launchPadPosition{0, -0.2f, 0};
};
