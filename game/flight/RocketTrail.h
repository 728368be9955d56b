#pragma once
// The smoke trail behind the rocket: it starts at lift-off, stops near a planet, and when the
// fuel runs out it billows in the world and drifts down behind the falling rocket.
#include <vector>

#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "game/core/Subscriptions.h"

class RocketTrail : public engine::Component {
public:
    std::vector<engine::ParticleSystem*> particles;

    void OnLiftOffHandler();
    void OnPlanetZoomOutHandler();
    void OnFuelEmptyHandler();

    void OnEnable() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
