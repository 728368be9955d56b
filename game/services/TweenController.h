#pragma once
// An endless attention animation for a button or an icon: a wobble, a pulse or a bubble, then
// a short pause, again and again. Callers pause it (back to the start) and resume it.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Sequence.h"

enum class SequenceType : int32_t { Rotating = 0, Scaling = 1, Bubble = 2 };

class TweenController : public engine::Component {
public:
    /// Seconds of each step of the animation.
    static constexpr float kStepSeconds = 0.2f;
    static constexpr float kBubbleSeconds = 0.5f;
    /// The pause between repeats is drawn once within tweenInterval ± this.
    static constexpr float kIntervalSpread = 0.1f;
    /// Repeats of the sequence: as good as endless.
    static constexpr int kLoops = 2147483647;

    engine::SequenceHandle _sequence;
    SequenceType type = SequenceType::Scaling;
    float strength = 4.5f;
    float tweenInterval = 1.f;

    /// Rewinds the animation to its start and holds it there.
    void PauseTween();
    /// Plays the animation again from its start.
    void ResumeTween();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
