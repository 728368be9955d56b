/*
 * Breaks a model into loose physics pieces, either flung outward at maximum heat or dropped under
 * gravity on hitting the ground. Both handlers share isExplode, so whichever event comes first
 * decides the break-up and the other leaves the pieces alone.
 */
#include "game/flight/Explosion.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Random.h"
#include "game/core/EventManager.h"

using engine::Vec3;
using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void Explosion::OnEnable() {
    _subscriptions += EventManager::OnHeatMax.Subscribe(Bind<&Explosion::OnHeatMaxHandler>(this));
    _subscriptions +=
        EventManager::OnHitGround.Subscribe(Bind<&Explosion::OnHitGroundHandler>(this));
}

void Explosion::OnDisable() {
    _subscriptions.Release();
}

void Explosion::Puff(const Vec3& at) {
    // Without a particle template the break-up still happens, just with no puffs.
    if (!explosionParticle) return;
    engine::GameObject* go = engine::Instantiate(explosionParticle);
    if (!go) return;
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(engine::Quat(1, 0, 0, 0));
}

namespace {

// Pieces hide inside the model until they fly.
void Reveal(engine::Rigidbody* b) {
    if (auto* mr = b->GetComponent<engine::MeshRenderer>()) mr->SetEnabled(true);
}

}  // namespace

void Explosion::OnHeatMaxHandler() {
    if (isExplode) return;
    for (engine::Collider* c : colliders)
        if (c) c->isTrigger = false;
    const Vec3 centre = transform()->position();
    for (engine::Rigidbody* b : bodies) {
        if (!b) continue;
        Reveal(b);
        // The body must stop being kinematic before the force and torque below, since a kinematic
        // body does not respond to them.
        b->isKinematic = false;
        b->useGravity = false;
        b->velocity = Vec3(0);
        // Unparented so that the piece flies on its own instead of following the model.
        b->transform()->SetParent(nullptr, true);
        b->AddExplosionForce(kForce, centre, kRadius);
        // Integer components drawn from -3 up to 4 (the maximum excluded), as the designers tuned
        // the spin.
        b->AddRelativeTorque(Vec3(static_cast<float>(engine::Random::Range(-3, 4)),
                                  static_cast<float>(engine::Random::Range(-3, 4)),
                                  static_cast<float>(engine::Random::Range(-3, 4))));
        Puff(b->transform()->position());
    }
    isExplode = true;
}

void Explosion::OnHitGroundHandler() {
    // Runs ahead of the guard, so the lift applies even after an overheat break-up, and ahead of
    // the unparenting below, so pieces still attached rise with the model.
    transform()->Translate(Vec3(0, kGroundLift, 0));
    if (isExplode) return;
    for (engine::Collider* c : colliders) {
        if (!c) continue;
        c->transform()->SetParent(nullptr, true);
        c->isTrigger = false;
    }
    for (engine::Rigidbody* b : bodies) {
        if (!b) continue;
        Reveal(b);
        b->isKinematic = false;
        // No explosion force is added here: pieces start from rest and gravity alone moves them.
        b->useGravity = true;
        b->velocity = Vec3(0);
        Puff(b->transform()->position());
    }
    isExplode = true;
}
