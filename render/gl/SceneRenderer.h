#pragma once
// Draws the 3D scene through the main camera: the sky (SkyRenderer: a gradient from the sky
// material's colours, stars and the planet's limb in space), meshes lit in a bright stylised way
// (lambert from the scene's lights plus ambient, a rim light from _FlatRimColor, _EmissionColor
// added, fog toward the sky's horizon colour), blend shapes mixed on the CPU, trails as
// camera-facing ribbons, particles and placed quads (BillboardSet) as camera-facing soft
// billboards.
#include <map>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "render/gl/Gl.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/SkyRenderer.h"

namespace engine {
class Engine;
class Mesh;
class MeshRenderer;
class Light;
class ParticleSystem;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace render {

class SceneRenderer {
public:
    ~SceneRenderer();
    /// Creates the buffers; false when GL refuses. The programs are built the first time a
    /// camera shows the scene, so a first frame without one (the boot screen) waits for none.
    bool Init();
    /// Draws the scene into the current `width` x `height` framebuffer (cleared first).
    void Draw(engine::Engine& engine, int width, int height);
    /// Draw calls of the last frame's meshes.
    int lastMeshDraws() const { return _meshDraws; }

private:
    struct GpuMesh {
        std::weak_ptr<engine::Mesh> owner;
        GLuint vao = 0, vbo = 0, ibo = 0;
        size_t vertexCount = 0, indexCount = 0;
        bool blended = false;        // the buffer holds blend-shape-mixed vertices
        std::vector<float> weights;  // the blend-shape weights the buffer was mixed with
        engine::Vec3 centre{0};      // a sphere around the vertices, in the mesh's space
        float radius = 0;
        bool bounded = false;  // false: never culled (no vertices, or not finite)
    };
    // Uniform locations of a lit program, looked up once.
    struct LitUniforms {
        GLint model, normalMatrix, viewProj, camPos, ambient, sunDir, sunColor, sunCount, pointPos,
            pointColor, pointCount, fogColor, fogDensity, base, emission, rim, unlit;
        void Find(ShaderProgram& p);
    };
    struct FxVertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Scene;  // what one walk of the tree found
    void Collect(engine::Transform* t, Scene& scene);
    GpuMesh* Upload(const std::shared_ptr<engine::Mesh>& mesh);
    /// The mesh to draw for a renderer: a planet or a rocket part that covers few pixels gets a
    /// lighter copy of its mesh (null: too small to show at all). `blended`: its blend shapes
    /// are in use, so it keeps its own mesh.
    const std::shared_ptr<engine::Mesh>* DetailFor(const std::shared_ptr<engine::Mesh>& mesh,
                                                   const engine::Mat4& model, const Scene& scene,
                                                   const GpuMesh& full, bool blended);
    void DrawMeshes(Scene& scene, bool transparent);
    void DrawFx(Scene& scene);
    void Release(GpuMesh& g);

    // Builds the lit, sky and fx programs on first need; false (logged once) when GL refuses.
    bool BuildPrograms();
    ShaderProgram _litPlain, _litPoints, _fx;
    bool _programsTried = false, _programsReady = false;
    LitUniforms _litPlainU{}, _litPointsU{};
    bool _litPointsTried = false, _litPointsReady = false;
    // Faint transparent meshes (atmospheres) are lit wholly per vertex; built on first need.
    ShaderProgram _litVeil;
    LitUniforms _litVeilU{};
    bool _litVeilTried = false, _litVeilReady = false;
    SkyRenderer _sky;
    GLuint _fxVao = 0, _fxVbo = 0;
    std::map<const engine::Mesh*, GpuMesh> _meshes;
    // Lighter copies: (family * 1000 + look or level, detail) -> mesh.
    std::map<std::pair<int, int>, std::shared_ptr<engine::Mesh>> _details;
    int _viewHeight = 1;
    std::vector<FxVertex> _fxVerts;
    int _meshDraws = 0;
    int _frames = 0;
};

}  // namespace render
