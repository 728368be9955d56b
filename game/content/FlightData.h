#pragma once
// The flight's designer values (game/content/data/flight.json): the two speed-phase curves,
// the heat grace time, the distance each part level adds, and the garage view; the camera rig
// and the flight effects.
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Math.h"

struct FlightData {
    engine::AnimationCurve firstMomentCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve secondMomentCurve = engine::AnimationCurve::Constant(0, 1, 0);
    float maxHeatTime = 2;
    /// Seconds an overheated engine takes to recover once the heat alert is gone.
    float overheatRepairSeconds = 0.5f;
    /// The top speed after the second phase, and the speed while boosting and while the engine
    /// is overheated, as factors of the base speed; how fast the rocket turns to the steering
    /// angle (share of the way per second). flight.json "speed".
    float topSpeedFactor = 1.4894f;
    float boostFactor = 1.2f;
    float overheatFactor = 0.8f;
    float steerResponse = 0.6f;
    /// The extra-fuel offer: the tank share below which it comes, and the refills (shares of
    /// the tank) one of which it offers, picked at random. flight.json "extraFuel".
    float extraFuelBelow = 0.2f;
    std::vector<float> extraFuelRefills{0.3f, 0.2f};
    engine::Vec3 garageCameraPosition{0, 4, -12};
    engine::Vec3 garageCameraEuler{8, 0, 0};
    float garageCameraFov = 60;
    engine::Vec3 launchPadPosition{0, -0.2f, 0};
};

/// One particle look of the flight effects (flight.json "effects").
struct EmitterLook {
    float rate = 20;
    float speed = 5;
    float lifetime = 1;
    float size = 0.5f;
    float angle = 25;
    float radius = 0;
    engine::Color color = engine::Color::White();
    engine::Vec3 position{0, 0, 0};
};

/// The camera rig and the flight effects (flight.json "cameraRig" and "effects").
struct RigData {
    float blendTime = 1.2f;
    float defaultFov = 60, boostFov = 75, landingFov = 82;
    engine::Vec3 flightLookAtOffset{0, 2.5f, 0};
    float followDamping = 0.1f;
    engine::Vec3 noisePosition{0.05f, 0.05f, 0.02f};
    engine::Vec3 noiseRotation{0.6f, 0.6f, 0.3f};
    float noiseFrequency = 2;
    EmitterLook collectBurst{
        150, 5, 0.8f, 0.25f, 60, 0, engine::Color{1, 0.85f, 0.2f, 1}, engine::Vec3(0, 0, 6)};
    EmitterLook trail{30,
                      6,
                      0.7f,
                      0.5f,
                      6,
                      0.1f,
                      engine::Color{0.9f, 0.9f, 0.9f, 0.7f},
                      engine::Vec3(0, -1.4f, 0)};
    EmitterLook liftOff{160,
                        4,
                        1.2f,
                        0.9f,
                        80,
                        0.4f,
                        engine::Color{0.85f, 0.85f, 0.85f, 0.8f},
                        engine::Vec3(0, -1.2f, 0)};
    EmitterLook speedLines{
        45, 40, 0.45f, 0.06f, 1, 4, engine::Color{1, 1, 1, 0.55f}, engine::Vec3(0, 10, 0)};
    EmitterLook explosionPuff{
        80, 6, 0.6f, 0.4f, 180, 0.1f, engine::Color{1, 0.5f, 0.1f, 1}, engine::Vec3(0)};
    int debrisPieces = 8;
    float debrisSize = 0.22f;
    float debrisRing = 0.35f;
};
