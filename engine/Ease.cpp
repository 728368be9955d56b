/*
 * Turns a tween's progress into a blend factor. Evaluate settles both ends of the range first,
 * then picks one formula by enum value; the bounce and elastic curves are put together from the
 * three helpers by mirroring, halving and shifting. Nothing is stored between calls, so the result
 * depends only on the arguments.
 */
#include "engine/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the back curves
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;  // seconds-free period of the elastic wobble
constexpr float kElasticInOutPeriod = 0.45f;
constexpr int kFlashes = 4;

// Four parabolas of equal steepness, each ending on 1. Since n is d squared, the first gets there
// at t = 1/d; the others are shifted to low points of 0.75, 0.9375 and 0.984375. For t = 0.5 the
// second applies: t becomes about -0.045 and the result about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // A quarter-period shift puts the sine at -1 when u is 0, so the leading minus makes the curve
    // end on 1.
    const float s = period / 4;
    const float u = t - 1;
    return -std::pow(2.f, 10 * u) * std::sin((u - s) * (2 * kPi) / period);
}

float OutElastic(float t, float period) {
    const float s = period / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are constants because some formulas only come close: InExpo would give 2^-10, about
    // 0.001, at 0. This also keeps negative arguments from the square roots of the circular
    // curves.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5: the in curve squeezed into the first, its mirror image in
            // the second. The higher powers follow the same pattern with factors 4, 8 and 16.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2;
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2
                            : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InElastic:
            return InElastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(2 * t, kElasticInOutPeriod) / 2
                            : (OutElastic(2 * t - 1, kElasticInOutPeriod) + 1) / 2;
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack:
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            } else {
                const float u = 2 * t - 2;
                return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
            }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        // With four flashes the value is 1 at t = 0.125, 0.375, 0.625 and 0.875, and dips to t
        // itself at 0.25, 0.5 and 0.75.
        case Ease::Flash:
            // Rises towards the end value and falls back kFlashes times; the dips shrink
            // linearly so the curve lands on 1.
            return t + (1 - t) * std::abs(std::sin(kPi * kFlashes * t));
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return t;
}

}  // namespace engine
