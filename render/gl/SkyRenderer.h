#pragma once
// The sky behind the scene, drawn as one full-screen triangle after the opaque meshes: a
// gradient from the horizon to the zenith with soft cloud bands near the ground, and, as the
// flight climbs (the sky material's _SkySpace, 0 on the ground, 1 in space), deep space with
// stars, the planet left behind as a curved limb below the horizon and its thin glowing
// atmosphere along the limb. The colours come from the sky material: the flight's sky writes
// _SkyZenith, _SkyHorizon, _SkyGround, _SkyGlow and the floats _SkySpace,
// _SkyStars, _SkyDip (the limb's dip below the horizon, radians); a material without them is
// drawn from its _Tint alone, as on the ground.
#include "engine/Math.h"
#include "render/gl/Gl.h"
#include "render/gl/ShaderProgram.h"

namespace engine {
class Material;
}

namespace render {

class SkyRenderer {
public:
    /// The colours and amounts of one frame's sky.
    struct Look {
        engine::Vec3 zenith{0.3f, 0.55f, 0.95f}, horizon{0.75f, 0.88f, 1}, ground{0.6f, 0.7f, 0.8f};
        engine::Vec3 glow{0.8f, 0.9f, 1};
        float rotation = 0, spaceAmount = 0, stars = 0, dip = 0;
    };
    ~SkyRenderer();
    /// Compiles the program; false when GL refuses.
    bool Init();
    /// The look of `sky` (may be null: the camera's background colour `fallback` as tint).
    static Look LookOf(const engine::Material* sky, engine::Color fallback);
    /// Draws the sky behind what the depth buffer already holds.
    void Draw(const Look& look, const engine::Mat4& viewProj, engine::Vec3 camPos);

private:
    // The parts of the sky a program draws: the cloud bands, the stars and the limb's glow.
    enum Feature { kBands = 1, kSpace = 2 };
    struct Program {
        ShaderProgram program;
        bool tried = false, ready = false;
    };
    /// The program for a set of features, built the first time it is asked for (null: GL
    /// refused it).
    ShaderProgram* Variant(int features);
    Program _variants[4];
    GLuint _vao = 0;
};

}  // namespace render
