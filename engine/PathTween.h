#pragma once
// A tween that moves an offset along a list of points and back to zero: the body of shakes
// and punches. `capture` reads the origin when the tween starts; `apply` writes origin+offset.
// The points are built when the tween starts, so shakes draw their randomness then, from the
// game's seeded generator.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class PathTween : public Tween {
public:
    using Builder = std::function<std::vector<Vec3>()>;

    /// `build` returns the offsets to pass through; the path always ends at offset 0.
    PathTween(std::function<void()> capture, std::function<void(const Vec3&)> apply, Builder build,
              float duration);

    /// Offsets of a shake: `count` points in changing random directions of length `strength`
    /// (per axis), shrinking to nothing when `fadeOut`.
    static std::vector<Vec3> ShakePoints(const Vec3& strength, int count, float randomness,
                                         bool fadeOut);
    /// Offsets of a punch: `count` points swinging to `punch` and back past the origin by
    /// `elasticity`, shrinking to nothing.
    static std::vector<Vec3> PunchPoints(const Vec3& punch, int count, float elasticity);
    /// Points for a shake or punch of `duration` seconds with `vibrato` swings per second.
    static int PointCount(float duration, int vibrato);

protected:
    void Capture() override;
    void Apply(double position, long long loop) override;
    void Release() override;

private:
    std::function<void()> _capture;
    std::function<void(const Vec3&)> _apply;
    Builder _build;
    std::vector<Vec3> _points;
};

}  // namespace engine
