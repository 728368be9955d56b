#pragma once
// A planet of the ladder placed in the level scene. As the target it starts the automatic
// landing when a rocket enters its trigger sphere; only one landing starts per flight, and a
// flight that ends (fuel gone, ground hit) switches the planet off.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/SphereCollider.h"
#include "game/core/Subscriptions.h"
#include "game/flight/PlanetData.h"

class RocketController;

class Planet : public engine::Component {
public:
    PlanetData data;
    std::string planetName;
    std::string planetIcon;
    int planetIndex = 0;
    bool _isTargetPlanet = false;
    engine::SphereCollider* _triggerCollider = nullptr;
    /// The detector's larger sphere (set by the template).
    engine::SphereCollider* detectCollider = nullptr;
    /// The planet's outer renderer; its bounds give the landing's rest height.
    engine::MeshRenderer* meshRendererPlanet = nullptr;
    std::vector<RocketController*> _triggeredRockets;
    /// The rocket a collider entering the trigger belongs to, or null (the scene builder hands
    /// it in: the rocket's colliders sit on its mounts, the controller on its root).
    std::function<RocketController*(engine::Collider* collider)> rocketOf;
    bool isTriggered = false;
    /// A ring or moon pivot turned every frame; may be absent.
    engine::Transform* orbit = nullptr;

    /// This planet's record.
    const PlanetData& Data() const { return data; }
    /// Takes the record; the landing trigger is live only on the target planet.
    void Init(const PlanetData& record, bool isTargetPlanet);
    /// World size of the planet's render bounds (zero without a renderer).
    engine::Vec3 GetRenderBoundsSize() const;
    /// Switches off both spheres: nothing can land on or zoom to this planet.
    void Disable();

    void OnRocketStartLandingHandler(Planet* planet, RocketController* rc);
    void OnHeatMaxHandler() {}
    void OnFuelEmptyHandler();
    void OnHitGroundHandler();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
