/*
 * Stores keyframes sorted by time and evaluates the curve through them as cubic Hermite segments.
 * Keys enter through AddKey, from the constructor and the factory functions alike, and Evaluate's
 * binary search relies on the order and finite times it keeps. Outside the keys' range the curve
 * holds its end values.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    _keys.reserve(keys.size());
    for (const Keyframe& k : keys) AddKey(k);
}

// Returns the index where the key landed, or -1 if it was dropped. A later insertion in front of
// it shifts that index.
int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        Log::Warn(Format("curve key (time %g, value %g) is not a finite number; key dropped",
                         static_cast<double>(key.time), static_cast<double>(key.value)));
        return -1;
    }
    Keyframe k = key;
    // Infinite tangents are meaningful (steps); NaN ones are not.
    if (std::isnan(k.inTangent) || std::isnan(k.outTangent)) {
        Log::Warn(Format("curve key at time %g has a NaN tangent; tangent set to 0",
                         static_cast<double>(k.time)));
        if (std::isnan(k.inTangent)) k.inTangent = 0;
        if (std::isnan(k.outTangent)) k.outTangent = 0;
    }
    // After any keys of the same time, so keys read in order keep that order.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), k.time,
                               [](float t, const Keyframe& e) { return t < e.time; });
    at = _keys.insert(at, k);
    return static_cast<int>(at - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (std::isnan(time) || time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The checks above guarantee a key on both sides. Among keys of equal time the last becomes
    // k0, so the curve jumps to its value at that time.
    auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const Keyframe& e) { return t < e.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent makes a step: the left value holds until k1's time.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, so they are scaled by dt to match s, which runs from 0
    // to 1.
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * m0 +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * m1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With this slope at both inner ends the cubic becomes a straight line; equal times would
    // divide by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

// Flat tangents at both ends: from (0, 0) to (2, 10), time 0.5 gives s = 0.25 and a value of
// 1.5625.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

}  // namespace engine
