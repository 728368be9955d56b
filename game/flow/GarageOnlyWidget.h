#pragma once
// A garage control that has no place on the flight screen (the settings button, the experience
// bar): it shrinks away at lift-off, the way the cockpit does. The next garage is a fresh scene,
// so nothing brings it back.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"

class GarageOnlyWidget : public engine::Component {
public:
    /// Seconds of the shrink.
    float hideDuration = 0.2f;

    void OnEnable() override;
    void OnDisable() override;
    void OnLiftOffHandler();

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
