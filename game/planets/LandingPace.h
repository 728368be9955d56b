#pragma once
// Gives each rocket that spawns the landing the designers tuned (flightfx.json "landing"): a
// brisk swing round the planet, a short feet-first descent and quick merges afterwards, instead
// of the plain rule's slow drift. The outcome of a landing stays the rule's.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"
#include "game/flight/FlightLookData.h"

class RocketController;

class LandingPace : public engine::Component {
public:
    FlightLookData::Landing landing;

    void OnEnable() override;
    void OnDisable() override;
    void OnRocketSpawnedHandler(RocketController* rc);

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
