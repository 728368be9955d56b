#pragma once
// Factories of the tween library. Every factory registers its tween with the running engine's
// TweenManager and returns the handle, ready for chained settings:
//
//   Tweens::To<float>(getter, setter, 1.f, 0.4f)->SetEase(Ease::OutExpo)->SetLink(this);
//   Tweens::Sequence()->Append(DOScale(t, 1.2f, 0.2f))->Append(DOScale(t, 1.f, 0.2f))
//       ->SetLoops(-1);
//
// Transform tweens are free functions (DOMove and friends, TransformTweens.h); tweens of other
// objects (UI colours, fill amounts) are built on To() and linked to their component.
#include <functional>
#include <type_traits>

#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace engine {

template <class T>
class ValueTween;
class Sequence;
using SequenceHandle = std::shared_ptr<Sequence>;

template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, long long> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Color> ||
    std::is_same_v<T, Quat>;

class Tweens {
public:
    /// Tweens a value read by `getter` (when the tween starts) to `endValue` over `duration`
    /// seconds, writing it through `setter`. The value type comes from `endValue`.
    template <class T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T endValue,
                          float duration);
    /// Tweens a value the tween owns from `from` to `to`, handing each value to `onValue`.
    template <class T>
    static TweenHandle ToValue(T from, T to, float duration,
                               std::type_identity_t<std::function<void(T)>> onValue);
    /// Calls `callback` after `delay` seconds (real time unless ignoreTimeScale is false).
    static TweenHandle DelayedCall(float delay, TweenCallback callback,
                                   bool ignoreTimeScale = true);
    /// A new, empty sequence.
    static SequenceHandle Sequence();
    /// Kills the tweens whose target or linked object is `target`; returns how many.
    static int Kill(const void* target, bool complete = false);
    /// Kills every tween.
    static void KillAll(bool complete = false);
    /// Whether a live tween has `target` as its target or linked object.
    static bool IsTweening(const void* target);
    /// Registers a tween built elsewhere and returns it.
    static TweenHandle Register(TweenHandle tween);
    /// A tween that has already been killed: what factories return for bad arguments, so that
    /// chained settings stay harmless.
    static TweenHandle Dead();
};

}  // namespace engine

#include "engine/ValueTween.h"

namespace engine {

template <class T>
TweenHandle Tweens::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T endValue,
                       float duration) {
    static_assert(kTweenable<T>, "tweenable types: float, int, long long, Vec2, Vec3, Color, Quat");
    return Register(
        std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
}

template <class T>
TweenHandle Tweens::ToValue(T from, T to, float duration,
                            std::type_identity_t<std::function<void(T)>> onValue) {
    static_assert(kTweenable<T>, "tweenable types: float, int, long long, Vec2, Vec3, Color, Quat");
    auto value = std::make_shared<T>(from);
    return To<T>([value] { return *value; },
                 [value, onValue = std::move(onValue)](T v) {
                     *value = v;
                     if (onValue) onValue(v);
                 },
                 to, duration);
}

}  // namespace engine
