#pragma once
// The burst of smoke under the rocket at lift-off and at touchdown.
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "game/core/Subscriptions.h"

class LiftOffParticle : public engine::Component {
public:
    engine::ParticleSystem* particle = nullptr;

    void OnLiftOffParticleHandler() {
        if (particle) particle->Play();
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
