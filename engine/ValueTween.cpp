/*
 * Works out the values a tween writes. Capture reads the getter once and fixes both ends, Apply
 * turns a position into an eased fraction and hands the blended value to the setter, and Release
 * drops both callables. Overloads of Blend, Offset and Shortest hold the arithmetic of each value
 * type, so the class template is written once. Capture has to run before Apply, because both ends
 * are only default values until then.
 */
#include "engine/ValueTween.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// ---- blending per value type -------------------------------------------------------------

template <class V>
V Blend(const V& a, const V& b, float e, long long k) {
    // The ends are returned as they are, since a + (b - a) can miss b by a rounding step. Later
    // incremental loops add whole spans: from 2 to 5 with e 0.5 and k 1 gives 2 + 3 * 1.5 = 6.5.
    if (k == 0 && e == 0) return a;
    if (k == 0 && e == 1) return b;
    return a + (b - a) * (e + static_cast<float>(k));
}

Color Blend(const Color& a, const Color& b, float e, long long k) {
    if (k == 0 && e == 0) return a;
    if (k == 0 && e == 1) return b;
    const float f = e + static_cast<float>(k);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
            a.a + (b.a - a.a) * f};
}

template <class I>
I BlendWhole(I a, I b, float e, long long k) {
    if (k == 0 && e == 0) return a;
    if (k == 0 && e == 1) return b;
    // In doubles: the difference of two extreme whole numbers does not fit the type.
    const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) *
                                                  (static_cast<double>(e) + static_cast<double>(k));
    const double lo = static_cast<double>(std::numeric_limits<I>::min());
    const double hi = static_cast<double>(std::numeric_limits<I>::max());
    // Negated so that a NaN ends here too instead of reaching llround.
    if (!(v > lo)) return std::numeric_limits<I>::min();
    // The largest long long rounds up to 2^63 as a double, which no longer fits the type, so
    // equality must clamp as well.
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(std::llround(v));
}

int Blend(int a, int b, float e, long long k) {
    return BlendWhole(a, b, e, k);
}
long long Blend(long long a, long long b, float e, long long k) {
    return BlendWhole(a, b, e, k);
}

// The loop count is ignored, so incremental loops repeat the same turn.
Quat Blend(const Quat& a, const Quat& b, float e, long long /*k*/) {
    if (e == 0) return a;
    if (e == 1) return b;
    return glm::normalize(glm::slerp(a, b, e));
}

// ---- offsets for relative tweens -----------------------------------------------------------

template <class V>
V Offset(const V& a, const V& b) {
    return a + b;
}
Color Offset(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <class I>
I OffsetWhole(I a, I b) {
    I out;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit to return.
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<I>::max() : std::numeric_limits<I>::min();
    return out;
}
int Offset(int a, int b) {
    return OffsetWhole(a, b);
}
long long Offset(long long a, long long b) {
    return OffsetWhole(a, b);
}
Quat Offset(const Quat& a, const Quat& b) {
    return glm::normalize(a * b);
}

template <class V>
void Shortest(const V& /*start*/, V& /*end*/) {}
void Shortest(const float& start, float& end) {
    // The end may leave 0..360: from 350 to 10 it becomes 370, a turn of 20 degrees.
    end = start + DeltaAngle(start, end);
}
void Shortest(const Vec3& start, Vec3& end) {
    for (int i = 0; i < 3; ++i) end[i] = start[i] + DeltaAngle(start[i], end[i]);
}

}  // namespace

template <class T>
ValueTween<T>::ValueTween(Getter getter, Setter setter, T end, float duration)
    : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _given(end) {}

template <class T>
void ValueTween<T>::Capture() {
    const T current = _getter ? _getter() : T{};
    if (_from) {
        _end = current;
        // The roles swap here: a current value of 10 and a given 3, relative, run from 13 to 10.
        // The start is the end that Shortest moves, so the tween still finishes on the captured
        // value.
        _start = _relative ? Offset(current, _given) : _given;
        if (_shortestAngles) Shortest(_end, _start);
    } else {
        _start = current;
        _end = _relative ? Offset(current, _given) : _given;
        if (_shortestAngles) Shortest(_start, _end);
    }
}

template <class T>
void ValueTween<T>::Apply(double position, long long loop) {
    if (!_setter || !LinkAlive()) return;
    const float e = EasedProgress(position, loop);
    const long long k = _loopType == LoopType::Incremental ? loop : 0;
    _setter(Blend(_start, _end, e, k));
}

template <class T>
void ValueTween<T>::Release() {
    // Frees whatever the callables captured; a later Apply finds no setter and returns.
    _getter = nullptr;
    _setter = nullptr;
}

// Matches the extern declarations in the header; a new value type needs a line in both places and
// in kTweenable.
template class ValueTween<float>;
template class ValueTween<int>;
template class ValueTween<long long>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;
template class ValueTween<Quat>;

}  // namespace engine
