#pragma once
// A ribbon left behind a moving object: each LateUpdate while emitting adds the object's world
// position once it has moved minVertexDistance from the last point; points older than `time`
// seconds (scaled time) are dropped. The renderer draws the points from width to endWidth.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class TrailRenderer : public Component {
public:
    struct Point {
        Vec3 position;
        float time;  // scaled game time when it was added
    };
    /// Seconds a point lives.
    float time = 1;
    float width = 1;
    float endWidth = 0;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    Color color = Color::White();

    const std::vector<Point>& points() const { return _points; }
    /// Removes every point.
    void Clear() { _points.clear(); }

    void LateUpdate() override;
    void OnDisable() override { _points.clear(); }

private:
    std::vector<Point> _points;
};

}  // namespace engine
