/*
 * Moves an offset along straight segments that start and end at zero. Capture runs the origin
 * callback, then builds the points and makes sure the last is zero. Apply maps eased progress onto
 * those points and passes the offset on, so it needs Capture to have run first. Release drops the
 * callbacks, after which Apply returns early.
 */
#include "engine/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace engine {

namespace {
// Uniform z and angle spread directions evenly over the sphere; the max keeps rounding from
// sending a negative to sqrt.
Vec3 RandomDirection() {
    const float z = Random::Range(-1.f, 1.f);
    const float phi = Random::Range(0.f, 6.2831853f);
    const float r = std::sqrt(std::max(0.f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}
}  // namespace

PathTween::PathTween(std::function<void()> capture, std::function<void(const Vec3&)> apply,
                     Builder build, float duration)
    : Tween(duration),
      _capture(std::move(capture)),
      _apply(std::move(apply)),
      _build(std::move(build)) {}

int PathTween::PointCount(float duration, int vibrato) {
    // Half a second at vibrato 10 gives 5 points; 0.1 seconds gives 1, raised to 2.
    const float n = static_cast<float>(std::max(vibrato, 1)) * std::max(duration, 0.f);
    return std::clamp(static_cast<int>(n), 2, 1000);
}

std::vector<Vec3> PathTween::ShakePoints(const Vec3& strength, int count, float randomness,
                                         bool fadeOut) {
    count = std::max(count, 2);
    // NaN would pass through clamp, so non-finite input is replaced first.
    randomness = std::clamp(std::isfinite(randomness) ? randomness : 90.f, 0.f, 180.f);
    std::vector<Vec3> points(static_cast<size_t>(count), Vec3(0));
    Vec3 dir = RandomDirection();
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            // Swing back roughly the other way, off by up to `randomness` degrees.
            Vec3 axis = glm::cross(dir, RandomDirection());
            // The cross product vanishes for parallel vectors, so Z is tried next, then X for a
            // direction along Z itself.
            if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, Vec3(0, 0, 1));
            if (glm::length(axis) < 1e-4f) axis = Vec3(1, 0, 0);
            dir = AngleAxis(Random::Range(-randomness, randomness), axis) * -dir;
        }
        const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(count - 1) : 1;
        points[static_cast<size_t>(i)] = dir * strength * fade;
    }
    return points;
}

std::vector<Vec3> PathTween::PunchPoints(const Vec3& punch, int count, float elasticity) {
    count = std::max(count, 2);
    elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.f, 0.f, 1.f);
    std::vector<Vec3> points(static_cast<size_t>(count), Vec3(0));
    for (int i = 0; i < count - 1; ++i) {
        // With count 5 and elasticity 0.5 the factors are 1, -0.4, 0.6, -0.2, and the untouched
        // last point stays zero.
        const float decay = static_cast<float>(count - i) / static_cast<float>(count);
        points[static_cast<size_t>(i)] = (i % 2 == 0) ? punch * decay : -punch * elasticity * decay;
    }
    return points;
}

void PathTween::Capture() {
    if (_capture) _capture();
    if (_build) _points = _build();
    if (_points.empty() || _points.back() != Vec3(0)) _points.push_back(Vec3(0));
}

void PathTween::Apply(double position, long long loop) {
    if (!_apply || !LinkAlive()) return;
    const float e = std::clamp(EasedProgress(position, loop), 0.f, 1.f);
    const size_t n = _points.size();
    // The n points make n segments, the first starting at an implied zero. With 5 points, progress
    // 0.5 gives 2.5: halfway from point 1 to point 2.
    const float f = e * static_cast<float>(n);
    size_t i = static_cast<size_t>(f);
    if (i >= n) {
        _apply(_points.back());
        return;
    }
    const Vec3 from = i == 0 ? Vec3(0) : _points[i - 1];
    _apply(from + (_points[i] - from) * (f - static_cast<float>(i)));
}

void PathTween::Release() {
    _capture = nullptr;
    _apply = nullptr;
    _build = nullptr;
}

}  // namespace engine
