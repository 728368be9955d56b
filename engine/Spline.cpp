/*
 * Evaluates a smooth curve through control points at a parameter that runs evenly along its
 * length. Segment gives a point from a segment and a fraction, Rebuild samples it into a table of
 * cumulative lengths, and ToRaw searches that table to turn an even 0..1 parameter into a segment
 * and fraction. Every edit of the points must raise _version, which is how the table learns that
 * it is stale.
 */
#include "engine/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Samples per segment of the arc-length table.
constexpr int kSamplesPerSegment = 24;

}  // namespace

void Spline::SetPoints(std::vector<Vec3> localPoints) {
    _points = std::move(localPoints);
    ++_version;
}

Vec3 Spline::GetPointPosition(int index, Space space) const {
    if (index < 0 || index >= pointCount()) {
        Log::Error(Format("spline \"%s\": no point %d of %d", name().c_str(), index, pointCount()));
        return Vec3(0);
    }
    const Vec3& p = _points[static_cast<size_t>(index)];
    return space == Space::World ? transform()->TransformPoint(p) : p;
}

void Spline::SetPointPosition(int index, const Vec3& position, Space space) {
    if (index < 0 || index >= pointCount()) {
        Log::Error(Format("spline \"%s\": no point %d of %d to move", name().c_str(), index,
                          pointCount()));
        return;
    }
    const Vec3 local =
        space == Space::World ? transform()->InverseTransformPoint(position) : position;
    Vec3& p = _points[static_cast<size_t>(index)];
    // An unchanged point keeps the version, which spares the length table and anything built from
    // the curve a rebuild.
    if (p == local) return;
    p = local;
    ++_version;
}

// Needs at least two points and a segment from 0 to pointCount() - 2. At u = 0 the blend gives
// exactly the segment's first point and at u = 1 its second, so neighbouring segments meet.
Vec3 Spline::Segment(int segment, float u) const {
    const int last = pointCount() - 1;
    const Vec3 p1 = _points[static_cast<size_t>(segment)];
    const Vec3 p2 = _points[static_cast<size_t>(segment + 1)];
    // The ends are mirrored so the curve starts and stops along its first and last legs.
    const Vec3 p0 = segment > 0 ? _points[static_cast<size_t>(segment - 1)] : p1 * 2.f - p2;
    const Vec3 p3 = segment + 2 <= last ? _points[static_cast<size_t>(segment + 2)] : p2 * 2.f - p1;
    // Centripetal Catmull-Rom (alpha 0.5): no loops or cusps where points bunch up.
    auto knot = [](float t, const Vec3& a, const Vec3& b) {
        // The knot gap is the square root of the distance: points 4 apart are 2 knots apart. The
        // floor of 1e-4 keeps the divisions below from being by zero when points coincide.
        return t + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
    };
    const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    const float t = t1 + (t2 - t1) * u;
    // Three rounds of linear blending: four points become three, then two, then the result.
    const Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

void Spline::Rebuild() const {
    // _version starts at 1 and _tableVersion at 0, so the first call always gets past this check.
    if (_tableVersion == _version) return;
    _tableVersion = _version;
    _lengths.clear();
    const int segments = pointCount() - 1;
    if (segments < 1) return;
    const int samples = segments * kSamplesPerSegment;
    _lengths.reserve(static_cast<size_t>(samples) + 1);
    _lengths.push_back(0);
    Vec3 prev = _points.front();
    for (int i = 1; i <= samples; ++i) {
        const float raw = static_cast<float>(i) / kSamplesPerSegment;
        // The last sample lands on the end of the curve: with 2 segments, i = 48 gives raw = 2,
        // which becomes segment 1 with fraction 1 instead of a segment that does not exist.
        const int seg = std::min(static_cast<int>(raw), segments - 1);
        const Vec3 p = Segment(seg, raw - static_cast<float>(seg));
        _lengths.push_back(_lengths.back() + glm::length(p - prev));
        prev = p;
    }
}

float Spline::Length() const {
    Rebuild();
    return _lengths.empty() ? 0.f : _lengths.back();
}

// The raw parameter (segment index + fraction) of the point `t` of the way along the curve.
float Spline::ToRaw(float t) const {
    Rebuild();
    const int segments = pointCount() - 1;
    t = std::clamp(std::isfinite(t) ? t : 0.f, 0.f, 1.f);
    const float total = _lengths.back();
    // A curve with almost no length cannot be divided by it, so the parameter is spread evenly
    // over the segments.
    if (total <= 1e-6f) return t * static_cast<float>(segments);
    const float target = t * total;
    const auto it = std::lower_bound(_lengths.begin(), _lengths.end(), target);
    const size_t hi = std::min(static_cast<size_t>(it - _lengths.begin()), _lengths.size() - 1);
    if (hi == 0) return 0;
    const float span = _lengths[hi] - _lengths[hi - 1];
    // Interpolates between two samples. For a target of 5 between sample 12 at 4.8 and sample 13
    // at 5.2, f is 0.5 and the result is 12.5 / 24, about 0.52.
    const float f = span > 1e-6f ? (target - _lengths[hi - 1]) / span : 0.f;
    return (static_cast<float>(hi - 1) + f) / kSamplesPerSegment;
}

Vec3 Spline::Evaluate(float t, Space space) const {
    Vec3 local(0);
    if (pointCount() == 1) {
        local = _points.front();
    } else if (pointCount() > 1) {
        const int segments = pointCount() - 1;
        const float raw = ToRaw(t);
        const int seg = std::min(static_cast<int>(raw), segments - 1);
        local = Segment(seg, raw - static_cast<float>(seg));
    }
    return space == Space::World ? transform()->TransformPoint(local) : local;
}

Vec3 Spline::EvaluateTangent(float t, Space space) const {
    constexpr float h = 0.002f;
    // Takes the difference of two nearby points; at the ends one of them is the end itself, so the
    // step becomes one-sided.
    const float a = std::max(0.f, t - h), b = std::min(1.f, t + h);
    const Vec3 d = Evaluate(b, space) - Evaluate(a, space);
    const float len = glm::length(d);
    // Points that coincide give no direction, so +y stands in.
    return len > 1e-6f ? d / len : Vec3(0, 1, 0);
}

}  // namespace engine
