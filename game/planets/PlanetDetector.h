#pragma once
// The planet's large outer sphere: once the rocket has lifted off and flies into it, the
// camera is told to zoom out so the approaching planet fits the view. Fires once per flight.
#include "engine/Component.h"
#include "engine/SphereCollider.h"
#include "game/core/Subscriptions.h"

class PlanetDetector : public engine::Component {
public:
    bool isLiftOff = false;
    bool isTriggered = false;

    /// Switches the detection sphere off.
    void Disable();

    void OnLiftOffHandler() { isLiftOff = true; }
    void OnHeatMaxHandler() {}
    void OnFuelEmptyHandler() { SetEnabled(false); }
    void OnHitGroundHandler() { SetEnabled(false); }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
