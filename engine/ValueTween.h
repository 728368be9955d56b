#pragma once
// A tween of one value read through a getter and written through a setter. Supported value
// types: float, int, long long (money counters), Vec2, Vec3, Color and Quat (spherical blend).
// Whole-number tweens round to the nearest value and never overflow.
#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    /// A tween from the getter's value (read when it starts) to `end` over `duration` seconds.
    ValueTween(Getter getter, Setter setter, T end, float duration);

    /// Treats the value as Euler angles in degrees and turns the shortest way on each axis.
    void SetShortestAngles(bool on) { _shortestAngles = on; }
    /// The value at progress 0 / 1, known once the tween has started.
    const T& startValue() const { return _start; }
    const T& endValue() const { return _end; }

protected:
    void Capture() override;
    void Apply(double position, long long loop) override;
    void Release() override;

private:
    Getter _getter;
    Setter _setter;
    T _given;
    T _start{};
    T _end{};
    bool _shortestAngles = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<int>;
extern template class ValueTween<long long>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;
extern template class ValueTween<Color>;
extern template class ValueTween<Quat>;

}  // namespace engine
