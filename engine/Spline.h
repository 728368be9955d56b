#pragma once
// A smooth curve through control points, kept in the local space of its object. Points can be
// read and written in local or world space; the curve passes through every point (centripetal
// segments of a Catmull-Rom chain with the end points mirrored) and is evaluated by a 0..1
// parameter spread evenly over its arc length.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class Space { Local, World };

class Spline : public Component {
public:
    /// Number of control points.
    int pointCount() const { return static_cast<int>(_points.size()); }
    /// Replaces every control point (local space).
    void SetPoints(std::vector<Vec3> localPoints);
    /// Control point `index` in the given space (a zero vector, logged, for an index outside
    /// the list).
    Vec3 GetPointPosition(int index, Space space = Space::Local) const;
    /// Moves control point `index`; an index outside the list is logged and ignored.
    void SetPointPosition(int index, const Vec3& position, Space space = Space::Local);
    /// The point at `t` (0 = first control point, 1 = last), by arc length, in the given space.
    Vec3 Evaluate(float t, Space space = Space::World) const;
    /// The unit direction of travel at `t`, in the given space.
    Vec3 EvaluateTangent(float t, Space space = Space::World) const;
    /// Arc length in local units.
    float Length() const;
    /// Grows by one at every change of a point, so meshes built along it know to rebuild.
    uint64_t version() const { return _version; }

private:
    Vec3 Segment(int segment, float u) const;
    void Rebuild() const;
    float ToRaw(float t) const;

    std::vector<Vec3> _points;
    uint64_t _version = 1;
    // Arc-length table: raw parameter samples and the length covered up to each.
    mutable std::vector<float> _lengths;
    mutable uint64_t _tableVersion = 0;
};

}  // namespace engine
