#pragma once
// The launch pad: plays its launch animation when the rocket lifts off.
#include "engine/Component.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Animator;
}

class SpacePortController : public engine::Component {
public:
    /// May be absent (a pad without an animation).
    engine::Animator* spacePortAnimator = nullptr;

    void OnLiftOffHandler();

    void OnEnable() override;
    void OnDisable() override;

private:
    Orrinth::Core::Subscriptions _subscriptions;
};
