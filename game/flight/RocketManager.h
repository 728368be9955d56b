#pragma once
// Spawns the rocket in use on the launch pad and replaces it when another one is equipped.
// It also carries the two speed-phase curves the rocket climbs along.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "game/core/Subscriptions.h"
#include "game/rocket/RocketsData.h"

class RocketController;

class RocketManager : public engine::Component {
public:
    RocketController* rocketController = nullptr;
    const RocketsData* rocketsData = nullptr;
    int currentRocketIndex = 0;
    engine::Transform* spacePort = nullptr;
    /// Speed over the first phase (0..1 of it), as a fraction of the base speed.
    engine::AnimationCurve firstMomentCurve;
    /// Extra speed over the second phase (0..1 of it), as a fraction of the surge to the top.
    engine::AnimationCurve secondMomentCurve;
    /// The top speed, the boosted and the overheated speed as factors of the base speed, and
    /// how fast the rocket turns to the steering angle (flight.json "speed").
    float topSpeedFactor = 1.4894f;
    float boostFactor = 1.2f;
    float overheatFactor = 0.8f;
    float steerResponse = 0.6f;
    /// Seconds an overheated engine takes to recover once the heat alert is gone.
    float overheatRepairSeconds = 0.5f;

    /// The saved "rocketLevel" (default 0), cached.
    int CurrentRocketIndex();
    /// Stores, saves and flushes the rocket in use.
    void SetCurrentRocketIndex(int value);

    /// Builds the rocket in use at the origin, turned 180 degrees, and moves the pad under it.
    void SpawnRocket();
    /// Deactivates and destroys the spawned rocket, if any.
    void DestroyCurrentRocket();

    void OnRocketEquippedHandler();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
