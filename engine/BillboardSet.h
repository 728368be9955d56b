#pragma once
// Soft camera-facing quads that a component places itself each frame (clouds, streaks, glows,
// flashes), drawn in one batch with the particles. A quad with a non-zero `axis` is a streak:
// stretched along that world direction (length |axis|) and turned about it toward the camera.
// The list is kept between frames: writers resize within `capacity` and overwrite, so a frame
// allocates nothing.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class BillboardSet : public Component {
public:
    struct Quad {
        Vec3 position{0, 0, 0};  // world centre
        float size = 1;          // full width (and height, for a plain quad)
        Color color = Color::White();
        Vec3 axis{0, 0, 0};  // world half-length vector of a streak; zero for a round quad
    };
    /// Quads drawn this frame, in world space.
    std::vector<Quad> quads;
    /// Additive quads brighten what lies behind them (flames, flashes); others blend over it.
    bool additive = false;
    /// Drawn before the scene's meshes and behind them (far clouds, stars) instead of after.
    bool behindMeshes = false;

    /// Reserves room for `count` quads so later frames never allocate.
    void Reserve(size_t count) { quads.reserve(count); }
};

}  // namespace engine
