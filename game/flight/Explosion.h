#pragma once
// Breaks a model into flying pieces, once: an overheat blows the pieces off weightless and
// spinning, a crash drops them with gravity (the object first lifts 8 units, every time, so
// the burst shows above the ground). Each piece gets a puff of the explosion particle.
#include <vector>

#include "engine/Collider.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Rigidbody.h"
#include "game/core/Subscriptions.h"

class Explosion : public engine::Component {
public:
    static constexpr float kForce = 30;
    static constexpr float kRadius = 10;
    static constexpr float kGroundLift = 8;

    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Collider*> colliders;
    engine::Prefab explosionParticle;
    bool isExplode = false;

    void OnHeatMaxHandler();
    void OnHitGroundHandler();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Puff(const engine::Vec3& at);
    Orrinth::Core::Subscriptions _subscriptions;
};
