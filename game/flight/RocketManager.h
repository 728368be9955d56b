#pragma once
// Spawns the rocket in use on the launch pad and replaces it when another one is equipped.
// It also carries the two speed-phase curves the rocket climbs along.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"
#include "game/flight/RocketClimb.h"
#include "game/rocket/RocketsData.h"

class RocketController;

class RocketManager : public engine::Component {
public:
    RocketController* rocketController = nullptr;
    const RocketsData* rocketsData = nullptr;
    int currentRocketIndex = 0;
    engine::Transform* spacePort = nullptr;
    /// The two speed phases, the speed factors, the steering and the engine's recovery.
    RocketClimb climb;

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
