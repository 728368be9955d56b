/*
 * Detects a rocket reaching the target planet and starts the landing. Init copies the planet's
 * record and sizes the colliders, OnTriggerEnter raises OnRocketStartLanding, and isTriggered
 * keeps that to one landing. Overheating, an empty tank or a crash ends the planet's part in the
 * flight.
 */
#include "game/flight/Planet.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void Planet::OnEnable() {
    _subscriptions += EventManager::OnRocketStartLanding.Subscribe(
        Bind<&Planet::OnRocketStartLandingHandler>(this));
    _subscriptions += EventManager::OnHeatMax.Subscribe(Bind<&Planet::OnHeatMaxHandler>(this));
    _subscriptions += EventManager::OnFuelEmpty.Subscribe(Bind<&Planet::OnFuelEmptyHandler>(this));
    _subscriptions += EventManager::OnHitGround.Subscribe(Bind<&Planet::OnHitGroundHandler>(this));
}

void Planet::OnDisable() {
    _subscriptions.Release();
}

void Planet::Init(const PlanetData& record, bool isTargetPlanet) {
    data = record;
    _isTargetPlanet = isTargetPlanet;
    _triggerCollider = GetComponent<engine::SphereCollider>();
    if (_triggerCollider) {
        // Only the target can start a landing by touch, so other planets keep this trigger off.
        _triggerCollider->SetEnabled(isTargetPlanet);
        _triggerCollider->radius = record.triggerRadius;
    }
    // A trigger radius of 5 gives a detection radius of 15.
    if (detectCollider) detectCollider->radius = record.triggerRadius * 3;
    planetName = record.name;
    planetIcon = record.iconSprite;
    isTriggered = false;
}

engine::Vec3 Planet::GetRenderBoundsSize() const {
    return meshRendererPlanet ? meshRendererPlanet->bounds().size() : engine::Vec3(0);
}

void Planet::Disable() {
    if (_triggerCollider) _triggerCollider->SetEnabled(false);
    if (detectCollider) detectCollider->SetEnabled(false);
}

void Planet::Update() {
    // Per frame, not per second, like the designers' orbit turn.
    if (orbit)
        orbit->SetLocalRotation(orbit->localRotation() *
                                engine::AngleAxis(0.25f, engine::Vec3(0, 1, 0)));
}

void Planet::OnTriggerEnter(engine::Collider* other) {
    // Without a rocketOf lookup, or for a collider that belongs to no rocket, the contact is
    // ignored.
    RocketController* rc = other && rocketOf ? rocketOf(other) : nullptr;
    if (!rc || std::find(_triggeredRockets.begin(), _triggeredRockets.end(), rc) !=
                   _triggeredRockets.end())
        return;
    // Remembered so that a rocket entering again, or with another of its colliders, is not handled
    // twice.
    _triggeredRockets.push_back(rc);
    if (isTriggered) return;
    // Set before raising, because the event's listeners run with this planet among them.
    isTriggered = true;
    EventManager::OnRocketStartLanding.Raise(this, rc);
}

// Another planet's landing marks this one too, so it cannot start a second.
void Planet::OnRocketStartLandingHandler(Planet*, RocketController*) {
    isTriggered = true;
}

void Planet::OnFuelEmptyHandler() {
    SetEnabled(false);
}

void Planet::OnHitGroundHandler() {
    SetEnabled(false);
}
