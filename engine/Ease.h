#pragma once
// Easing curves for tweens: each maps a tween's progress 0..1 to the blend between its start
// and end value. Every ease gives exactly 0 at 0 and exactly 1 at 1; elastic and back curves
// overshoot in between.
namespace engine {

enum class Ease {
    Unset,  // the default ease (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,  // flashes to the end value and back a few times, settling on it
};

/// The ease used when a tween sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased value of progress `t`; `t` is clamped to 0..1 (NaN counts as 0).
float Evaluate(Ease ease, float t);

}  // namespace engine
