#pragma once
// The lift beside the launch pad: it rises with a little character, the character walks off
// and the lift disappears. A launch hurries the whole show along.
#include "engine/Component.h"
#include "engine/Tween.h"
#include "game/core/Subscriptions.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class Elevator : public engine::Component {
public:
    /// How far the lift rises above where it starts.
    static constexpr float kRise = 4.61f;
    /// Local x the character walks to.
    static constexpr float kWalkTo = -5.3f;

    engine::Animator* characterAnimator = nullptr;
    /// The character riding the lift (the object of characterAnimator when unset).
    engine::Transform* character = nullptr;
    engine::TweenHandle _tween;
    float target = 0;

    /// Rises to `target` over 1.5 d s, then the character walks off over 4 d s and the lift hides.
    void Rise(float d);

    void OnLiftOffHandler();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::TweenHandle _walk;
    Orrinth::Core::Subscriptions _subscriptions;
};
