// Sections: [shaders] the lit, sky and effect programs; [upload] mesh buffers and vertex
// interleaving; [frame] collecting the scene, sky colours, pass order; [meshes] lights,
// materials and draw order; [effects] trails and particle billboards.
#include "render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/BillboardSet.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/TrailRenderer.h"
#include "engine/Transform.h"
#include "render/gl/PassTimer.h"
#include "render/mesh/PartMeshes.h"
#include "render/mesh/PlanetMeshes.h"

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Material;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr int kMaxDirectional = 2;
constexpr int kMaxPoint = 4;
// A rocket part whose bounding sphere is this many pixels in radius or more is drawn whole;
// down to the second, with two thirds of its segments round; below, with half.
constexpr float kPartFullPixels = 60.f;
constexpr float kPartHalfPixels = 30.f;
// A transparent mesh this faint or fainter is a veil: its per-pixel rim light would change its
// pixels by a few 255ths at most, so it is lit per vertex.
constexpr float kVeilAlpha = 0.3f;

// [shaders]
// The lit programs are compiled twice: with POINT_LIGHTS only for scenes that have point lights,
// since the software rasteriser pays for a light loop on every pixel even when it runs no
// iteration. Without point lights all the light is known at the vertices.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform vec3 uSunDir[2];
uniform vec3 uSunColor[2];
uniform int uSunCount;
uniform float uFogDensity;
uniform vec4 uBase;
uniform float uUnlit;
#ifdef VEIL
uniform vec3 uEmission;
uniform vec4 uRim;
uniform vec3 uFogColor;
#endif
out vec3 vView;
out vec3 vNormal;
out vec4 vColor;
out float vFog;
#ifdef POINT_LIGHTS
out vec3 vWorld;
out vec3 vLight;
#endif
// Bright but not blown out: light above 1 rolls off softly instead of clipping.
vec3 RollOff(vec3 light) {
    return mix(light, 1.0 + (light - 1.0) / (1.0 + 2.0 * (light - 1.0)), step(1.0, light));
}
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vView = uCamPos - world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // The material's colour (base times tint, uBase) with the vertex's.
    vec4 albedo = aColor * uBase;
    // Ambient and sunlight are linear in the normal up to a clamp, so they are lit per vertex
    // and interpolated: the same look as per pixel for far less work on large surfaces.
    vec3 n = normalize(vNormal);
    // Soft hemisphere ambient: tops a little brighter than undersides.
    vec3 light = uAmbient * (0.8 + 0.25 * n.y);
    for (int i = 0; i < 2; ++i) {
        if (i >= uSunCount) break;
        // Wrapped lambert keeps the shadow side readable and the look soft.
        float d = max(dot(n, uSunDir[i]) * 0.8 + 0.2, 0.0);
        light += uSunColor[i] * d;
    }
#ifdef POINT_LIGHTS
    vWorld = world.xyz;
    vLight = light;
    vColor = albedo;
#else
    // A piece of a mesh has one colour, so the lit colour interpolates as the light does.
    vColor = vec4(mix(albedo.rgb * RollOff(light), albedo.rgb, uUnlit), albedo.a);
#endif
    // Fog changes slowly with distance: per vertex it looks the same.
    float dist = length(vView);
    vFog = clamp(1.0 - exp(-uFogDensity * uFogDensity * dist * dist), 0.0, 1.0);
#ifdef VEIL
    // A faint veil (an atmosphere) shows its rim light at a fraction of its strength: worked
    // out per vertex it looks the same.
    float rim = 1.0 - clamp(dot(n, normalize(vView)), 0.0, 1.0);
    rim *= rim;
    vec3 veil = vColor.rgb + uRim.rgb * uRim.a * (rim * rim) + uEmission;
    vColor.rgb = mix(veil, uFogColor, vFog);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kVeilFragment = R"(
precision highp float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

const char* kLitFragment = R"(
precision highp float;
in vec3 vView;
in vec3 vNormal;
in vec4 vColor;
in float vFog;
#ifdef POINT_LIGHTS
in vec3 vWorld;
in vec3 vLight;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uPointCount;
uniform float uUnlit;
#endif
uniform vec3 uEmission;
uniform vec4 uRim;
uniform vec3 uFogColor;
out vec4 outColor;
#ifdef POINT_LIGHTS
vec3 RollOff(vec3 light) {
    return mix(light, 1.0 + (light - 1.0) / (1.0 + 2.0 * (light - 1.0)), step(1.0, light));
}
#endif
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(vView);
#ifdef POINT_LIGHTS
    vec3 light = vLight;
    // Point lights fall off within their range, too fast to interpolate between vertices.
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 l = uPointPos[i].xyz - vWorld;
        float r = length(l);
        float fade = clamp(1.0 - r / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, l / max(r, 1e-4)), 0.0) * fade * fade;
    }
    vec3 color = mix(vColor.rgb * RollOff(light), vColor.rgb, uUnlit);
#else
    vec3 color = vColor.rgb;
#endif
    float rim = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    rim *= rim;
    color += uRim.rgb * uRim.a * (rim * rim);
    color += uEmission;
    color = mix(color, uFogColor, vFog);
    outColor = vec4(color, vColor.a);
}
)";

const char* kFxVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Particles, trails and placed quads are soft round glows: full at the centre, fading smoothly
// to nothing at a distance of 1 in vUv. Worked out here rather than read from a picture, which
// would cost the software rasteriser a filtered texture read on every pixel.
const char* kFxFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    float t = clamp(1.0 - length(vUv), 0.0, 1.0);
    outColor = vec4(vColor.rgb, vColor.a * t * t * (3.0 - 2.0 * t));
}
)";

// A glow quad's corners in glow units: the centres of the outer texels of the glow picture the
// effects were first drawn with (128 texels across), so the glows keep their size.
constexpr float kGlowEdge = 63.5f / 64.f;

Color PropertyOr(const Material& m, const char* name, Color fallback) {
    return m.HasProperty(name) ? m.GetColor(name) : fallback;
}

}  // namespace

struct SceneRenderer::Scene {
    std::vector<engine::MeshRenderer*> meshes;
    std::vector<engine::Light*> lights;
    std::vector<engine::ParticleSystem*> particles;
    std::vector<engine::TrailRenderer*> trails;
    std::vector<engine::BillboardSet*> billboards;
    engine::Camera* camera = nullptr;
    Mat4 viewProj{1};
    Vec3 camPos{0}, camRight{1, 0, 0}, camUp{0, 1, 0};
    SkyRenderer::Look sky;
    Vec3 fogColor{0.75f, 0.88f, 1};
    float fogDensity = 0.0025f;
    float projY = 1;  // the projection's vertical scale
};

SceneRenderer::~SceneRenderer() {
    for (auto& [k, g] : _meshes) Release(g);
    if (_fxVao) glDeleteVertexArrays(1, &_fxVao);
    if (_fxVbo) glDeleteBuffers(1, &_fxVbo);
}

void SceneRenderer::Release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g.vao = g.vbo = g.ibo = 0;
}

void SceneRenderer::LitUniforms::Find(ShaderProgram& p) {
    model = p.Uniform("uModel");
    normalMatrix = p.Uniform("uNormalMatrix");
    viewProj = p.Uniform("uViewProj");
    camPos = p.Uniform("uCamPos");
    ambient = p.Uniform("uAmbient");
    sunDir = p.Uniform("uSunDir");
    sunColor = p.Uniform("uSunColor");
    sunCount = p.Uniform("uSunCount");
    pointPos = p.Uniform("uPointPos");
    pointColor = p.Uniform("uPointColor");
    pointCount = p.Uniform("uPointCount");
    fogColor = p.Uniform("uFogColor");
    fogDensity = p.Uniform("uFogDensity");
    base = p.Uniform("uBase");
    emission = p.Uniform("uEmission");
    rim = p.Uniform("uRim");
    unlit = p.Uniform("uUnlit");
}

bool SceneRenderer::BuildPrograms() {
    if (_programsTried) return _programsReady;
    _programsTried = true;
    const std::string vertex = std::string("#version 300 es\n") + kLitVertex;
    const std::string plain = std::string("#version 300 es\n") + kLitFragment;
    // The point-light program is built the first time a scene has a point light.
    _programsReady = _litPlain.Build("lit", vertex.c_str(), plain.c_str()) && _sky.Init() &&
                     _fx.Build("fx", kFxVertex, kFxFragment);
    if (_programsReady)
        _litPlainU.Find(_litPlain);
    else
        engine::Log::Error(
            "renderer: the scene's shaders could not be built; only the UI is drawn");
    return _programsReady;
}

bool SceneRenderer::Init() {
    glGenVertexArrays(1, &_fxVao);
    glGenBuffers(1, &_fxVbo);
    glBindVertexArray(_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, _fxVbo);
    const GLsizei stride = sizeof(FxVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::Collect(engine::Transform* t, Scene& scene) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        engine::Component* p = c.get();
        if (auto* m = dynamic_cast<engine::MeshRenderer*>(p)) {
            if (m->mesh && !m->mesh->indices.empty()) scene.meshes.push_back(m);
        } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(p)) {
            if (ps->particleCount() > 0) scene.particles.push_back(ps);
        } else if (auto* tr = dynamic_cast<engine::TrailRenderer*>(p)) {
            if (tr->points().size() >= 2) scene.trails.push_back(tr);
        } else if (auto* bb = dynamic_cast<engine::BillboardSet*>(p)) {
            if (!bb->quads.empty()) scene.billboards.push_back(bb);
        } else if (auto* l = dynamic_cast<engine::Light*>(p)) {
            scene.lights.push_back(l);
        }
    }
    for (engine::Transform* child : t->children()) Collect(child, scene);
}

namespace {

// [upload]
// Interleaved position, normal, colour; normals are computed when the mesh has none.
std::vector<float> Interleave(const engine::Mesh& mesh, const std::vector<Vec3>& positions) {
    const size_t n = positions.size();
    std::vector<Vec3> normals = mesh.normals;
    if (normals.size() != n) {
        normals.assign(n, Vec3(0));
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            const Vec3 f = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += f, normals[b] += f, normals[c] += f;
        }
    }
    const bool colors = mesh.colors.size() == n;
    std::vector<float> out;
    out.reserve(n * 10);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = positions[i];
        Vec3 nm = normals[i];
        const float len = glm::length(nm);
        nm = len > 1e-8f ? nm / len : Vec3(0, 1, 0);
        const Color c = colors ? mesh.colors[i] : Color::White();
        out.insert(out.end(), {p.x, p.y, p.z, nm.x, nm.y, nm.z, c.r, c.g, c.b, c.a});
    }
    return out;
}

}  // namespace

SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<engine::Mesh>& mesh) {
    GpuMesh& g = _meshes[mesh.get()];
    const bool fresh = g.owner.lock() == mesh && g.vertexCount == mesh->vertices.size() &&
                       g.indexCount == mesh->indices.size() && g.vao;
    if (fresh) return &g;
    Release(g);
    g.owner = mesh;
    g.vertexCount = mesh->vertices.size();
    g.indexCount = mesh->indices.size();
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = 10 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    // Indices past the vertex array would read outside the buffer: they are dropped.
    std::vector<uint32_t> indices;
    indices.reserve(mesh->indices.size());
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        if (a < g.vertexCount && b < g.vertexCount && c < g.vertexCount)
            indices.insert(indices.end(), {a, b, c});
        else
            indices.insert(indices.end(), {0, 0, 0});  // keeps sub-mesh offsets
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    std::vector<float> data = Interleave(*mesh, mesh->vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.blended = false;
    g.weights.clear();
    // A sphere around the vertices (and every blend shape at full weight) for culling.
    g.bounded = false;
    if (!mesh->vertices.empty()) {
        Vec3 lo(INFINITY), hi(-INFINITY);
        for (const Vec3& v : mesh->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
        g.centre = (lo + hi) * 0.5f;
        float r2 = 0;
        for (const Vec3& v : mesh->vertices)
            r2 = std::max(r2, glm::dot(v - g.centre, v - g.centre));
        float grow = 0;
        for (const engine::BlendShape& shape : mesh->blendShapes) {
            float most = 0;
            for (const Vec3& d : shape.deltaVertices) most = std::max(most, glm::dot(d, d));
            grow += std::sqrt(most);
        }
        g.radius = std::sqrt(r2) + grow;
        g.bounded = std::isfinite(g.radius) && std::isfinite(g.centre.x) &&
                    std::isfinite(g.centre.y) && std::isfinite(g.centre.z);
    }
    return &g;
}

namespace {

// The six planes of the view volume (x, y, z the inward normal, w the offset), from the
// view-projection matrix.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]),
            row1(m[0][1], m[1][1], m[2][1], m[3][1]), row2(m[0][2], m[1][2], m[2][2], m[3][2]),
            row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = row3 + row0, planes[1] = row3 - row0;
        planes[2] = row3 + row1, planes[3] = row3 - row1;
        planes[4] = row3 + row2, planes[5] = row3 - row2;
        for (Vec4& p : planes) {
            const float len = glm::length(Vec3(p));
            if (len > 0) p /= len;
        }
    }
    // Whether a sphere lies wholly outside one of the planes.
    bool Outside(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return true;
        return false;
    }
};

}  // namespace

const std::shared_ptr<engine::Mesh>* SceneRenderer::DetailFor(
    const std::shared_ptr<engine::Mesh>& mesh, const Mat4& model, const Scene& scene,
    const GpuMesh& full, bool blended) {
    // The shared meshes with lighter copies: the planets' spheres ("planet/<look>") and the
    // rocket parts ("booster/<level>", "fueltank/<level>", "heatshield/<level>").
    enum Family { kPlanet, kBooster, kFuelTank, kHeatShield };
    static const struct {
        const char* prefix;
        size_t length;
    } kFamilies[] = {{"planet/", 7}, {"booster/", 8}, {"fueltank/", 9}, {"heatshield/", 11}};
    const std::string& name = mesh->name;
    if (!full.bounded) return &mesh;
    int family = -1;
    for (int f = 0; f < 4; ++f)
        if (name.size() > kFamilies[f].length &&
            name.compare(0, kFamilies[f].length, kFamilies[f].prefix) == 0)
            family = f;
    if (family < 0) return &mesh;
    int number = 0;
    for (size_t i = kFamilies[family].length; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || number > 1000) return &mesh;
        number = number * 10 + (name[i] - '0');
    }
    if (family == kPlanet) {
        // Rocky worlds are built their own way and have no lighter copies.
        if (number >= PlanetMeshes::kCount || PlanetMeshes::IsRocky(number)) return &mesh;
    } else if (number < 1 || number > PartMeshes::kDrawnLevels || blended) {
        return &mesh;  // a fuel column being filled keeps the mesh its blend shape was made for
    }
    // Its size on screen: the bounding sphere's radius in pixels at its distance.
    const Vec4 clip = scene.viewProj * (model * Vec4(full.centre, 1));
    if (!(clip.w > 1e-4f)) return &mesh;
    const float scale = std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])),
                                            glm::dot(Vec3(model[1]), Vec3(model[1])),
                                            glm::dot(Vec3(model[2]), Vec3(model[2]))}));
    const float pixels =
        full.radius * scale * scene.projY * 0.5f * static_cast<float>(_viewHeight) / clip.w;
    if (!std::isfinite(pixels)) return &mesh;
    int detail = 0;
    if (family == kPlanet) {
        if (pixels >= 80.f) return &mesh;
        if (pixels < 0.5f) return nullptr;  // less than a pixel across: nothing to see
        // Half the points around from 80 pixels down, a quarter below 25: the outline's chords
        // stay within about a pixel and a half of the circle.
        detail = pixels >= 25.f ? 1 : 2;
    } else {
        // A part is about as tall as its bounding sphere is wide and a third of that across.
        if (pixels >= kPartFullPixels) return &mesh;
        detail = pixels >= kPartHalfPixels ? 1 : 2;
    }
    std::shared_ptr<engine::Mesh>& lod = _details[{family * 1000 + number, detail}];
    if (!lod) {
        switch (family) {
            case kPlanet:
                lod = PlanetMeshes::Planet(number, detail);
                break;
            case kBooster:
                lod = PartMeshes::Booster(number, detail);
                break;
            case kFuelTank:
                lod = PartMeshes::FuelTank(number, detail);
                break;
            default:
                lod = PartMeshes::HeatShield(number, detail);
                break;
        }
    }
    return &lod;
}

// [frame]
void SceneRenderer::Draw(engine::Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    _viewHeight = std::max(1, height);
    _meshDraws = 0;
    Scene scene;
    for (engine::GameObject* root : engine.Roots()) Collect(root->transform(), scene);
    scene.camera = engine::Camera::main();

    // Sky colours: the sky material's own, or its tint on the ground.
    const Color bg = scene.camera ? scene.camera->backgroundColor : Color{0.3f, 0.55f, 0.95f, 1};
    scene.sky = SkyRenderer::LookOf(engine::RenderSettings::skybox.get(), bg);
    scene.fogColor = scene.sky.horizon;
    if (engine::RenderSettings::fog) {
        const Color& f = engine::RenderSettings::fogColor;
        scene.fogColor = {f.r, f.g, f.b};
        scene.fogDensity = engine::RenderSettings::fogDensity;
    }

    glDepthMask(GL_TRUE);
    glClearColor(scene.sky.horizon.r, scene.sky.horizon.g, scene.sky.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pass_timer::Mark(pass_timer::kClear);
    if (!scene.camera || !BuildPrograms()) return;

    const Mat4 view = scene.camera->viewMatrix();
    const Mat4 proj = scene.camera->projectionMatrix();
    scene.viewProj = proj * view;
    scene.projY = proj[1][1];
    scene.camPos = scene.camera->transform()->position();
    scene.camRight = scene.camera->transform()->right();
    scene.camUp = scene.camera->transform()->up();

    glDisable(GL_BLEND);
    // Opaque meshes show only their outward faces (the mesh builders wind every triangle along
    // its normal), so the back halves are never rasterised.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(scene, false);
    glDisable(GL_CULL_FACE);
    pass_timer::Mark(pass_timer::kOpaque);
    // The sky after the opaque meshes: the depth test leaves only the pixels they do not cover.
    glDepthMask(GL_FALSE);
    _sky.Draw(scene.sky, scene.viewProj, scene.camPos);
    pass_timer::Mark(pass_timer::kSky);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshes(scene, true);
    pass_timer::Mark(pass_timer::kTransparent);
    DrawFx(scene);
    pass_timer::Mark(pass_timer::kFx);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // Meshes that are gone release their buffers now and then.
    if (++_frames % 300 == 0) {
        for (auto it = _meshes.begin(); it != _meshes.end();) {
            if (it->second.owner.expired()) {
                Release(it->second);
                it = _meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// [meshes]
void SceneRenderer::DrawMeshes(Scene& scene, bool transparent) {
    int pointLights = 0;
    for (engine::Light* l : scene.lights) pointLights += l->type == engine::LightType::Point;
    if (pointLights > 0 && !_litPointsTried) {
        _litPointsTried = true;
        const std::string head = "#version 300 es\n#define POINT_LIGHTS\n";
        _litPointsReady = _litPoints.Build("lit points", (head + kLitVertex).c_str(),
                                           (head + kLitFragment).c_str());
        if (_litPointsReady) _litPointsU.Find(_litPoints);
    }
    // Without that program the point lights go unlit rather than nothing drawn.
    const bool withPoints = pointLights > 0 && _litPointsReady;
    if (transparent && !withPoints && !_litVeilTried) {
        _litVeilTried = true;
        const std::string head = "#version 300 es\n#define VEIL\n";
        _litVeilReady = _litVeil.Build("lit veil", (head + kLitVertex).c_str(),
                                       (std::string("#version 300 es\n") + kVeilFragment).c_str());
        if (_litVeilReady) _litVeilU.Find(_litVeil);
    }
    const bool veils = transparent && !withPoints && _litVeilReady;
    const Color& amb = engine::RenderSettings::ambientLight;
    const Vec3 ambient(amb.r, amb.g, amb.b);
    Vec3 sunDir[kMaxDirectional], sunColor[kMaxDirectional];
    Vec4 pointPos[kMaxPoint];
    Vec3 pointColor[kMaxPoint];
    int suns = 0, points = 0;
    for (engine::Light* l : scene.lights) {
        const Vec3 c = Vec3(l->color.r, l->color.g, l->color.b) * std::max(0.f, l->intensity);
        if (l->type == engine::LightType::Directional && suns < kMaxDirectional) {
            sunDir[suns] = -glm::normalize(l->transform()->forward());
            sunColor[suns++] = c;
        } else if (l->type == engine::LightType::Point && points < kMaxPoint) {
            pointPos[points] = Vec4(l->transform()->position(), std::max(l->range, 1e-3f));
            pointColor[points++] = c;
        }
    }
    if (scene.lights.empty()) {  // a scene without lights still reads: a soft sun from above
        sunDir[0] = glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
        sunColor[0] = Vec3(0.75f);
        suns = 1;
    }
    // The frame's values of a program, sent the first time this pass uses it.
    bool frameSent[2] = {false, false};
    auto use = [&](bool veil) -> const LitUniforms& {
        ShaderProgram& lit = veil ? _litVeil : withPoints ? _litPoints : _litPlain;
        const LitUniforms& u = veil ? _litVeilU : withPoints ? _litPointsU : _litPlainU;
        lit.Use();
        if (frameSent[veil]) return u;
        frameSent[veil] = true;
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &scene.viewProj[0][0]);
        glUniform3fv(u.camPos, 1, &scene.camPos[0]);
        glUniform3fv(u.ambient, 1, &ambient[0]);
        glUniform1i(u.sunCount, suns);
        if (suns) {
            glUniform3fv(u.sunDir, suns, &sunDir[0][0]);
            glUniform3fv(u.sunColor, suns, &sunColor[0][0]);
        }
        glUniform1i(u.pointCount, points);
        if (points) {
            glUniform4fv(u.pointPos, points, &pointPos[0][0]);
            glUniform3fv(u.pointColor, points, &pointColor[0][0]);
        }
        glUniform3fv(u.fogColor, 1, &scene.fogColor[0]);
        glUniform1f(u.fogDensity, scene.fogDensity);
        return u;
    };

    struct Item {
        engine::MeshRenderer* renderer;
        const std::shared_ptr<engine::Mesh>* mesh;  // the renderer's, or a lighter copy
        int sub;
        float depth;
        bool veil;  // drawn by the per-vertex program
    };
    std::vector<Item> items;
    const Frustum frustum(scene.viewProj);
    for (engine::MeshRenderer* r : scene.meshes) {
        const auto& mats = r->sharedMaterials();
        const int subs = r->mesh->subMeshCount();
        // Out of view: not sent at all.
        const std::shared_ptr<engine::Mesh>* drawn = &r->mesh;
        if (const GpuMesh* g = Upload(r->mesh); g->bounded) {
            const Mat4& model = r->transform()->localToWorldMatrix();
            const float scale = std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])),
                                                    glm::dot(Vec3(model[1]), Vec3(model[1])),
                                                    glm::dot(Vec3(model[2]), Vec3(model[2]))}));
            if (std::isfinite(scale) &&
                frustum.Outside(Vec3(model * Vec4(g->centre, 1)), g->radius * scale))
                continue;
            auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r);
            bool blended = false;
            if (skinned && r->mesh->blendShapeCount() > 0)
                for (float w : skinned->blendShapeWeights()) blended |= w != 0;
            drawn = DetailFor(r->mesh, model, scene, *g, blended);
            if (!drawn) continue;
        }
        for (int s = 0; s < subs; ++s) {
            const Material* m = s < static_cast<int>(mats.size()) ? mats[s].get() : nullptr;
            if (!m && !mats.empty()) continue;  // a sub-mesh without a material is not drawn
            const float alpha = m ? PropertyOr(*m, Material::kBaseColor, Color::White()).a *
                                        PropertyOr(*m, Material::kTint, Color::White()).a
                                  : 1.f;
            if ((alpha < 0.999f) != transparent || alpha <= 0.001f) continue;
            items.push_back({r, drawn, s, glm::length(r->transform()->position() - scene.camPos),
                             veils && alpha <= kVeilAlpha});
        }
    }
    // Transparent back to front for blending (the sub-meshes of one renderer in their order, so
    // a ribbon's glow lies over its body); opaque front to back so hidden pixels are skipped.
    if (transparent)
        std::stable_sort(items.begin(), items.end(),
                         [](auto& a, auto& b) { return a.depth > b.depth; });
    else
        std::stable_sort(items.begin(), items.end(),
                         [](auto& a, auto& b) { return a.depth < b.depth; });

    struct MaterialState {
        Color base, tint, emission, rim;
        float unlit;
        static bool Same(const Color& a, const Color& b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }
        bool operator==(const MaterialState& o) const {
            return Same(base, o.base) && Same(tint, o.tint) && Same(emission, o.emission) &&
                   Same(rim, o.rim) && unlit == o.unlit;
        }
    };
    MaterialState last{};
    bool haveState = false;
    GLuint boundVao = 0;
    bool veil = false;
    const LitUniforms* uniforms = &use(false);
    // The view turns the world's left-handed axes into GL's right-handed ones, so an outward
    // face winds clockwise on screen; a mirrored transform turns it back.
    GLenum culled = 0;
    for (const Item& it : items) {
        if (it.veil != veil) {
            veil = it.veil;
            uniforms = &use(veil);
            haveState = false;  // each program keeps its own material values
        }
        const LitUniforms& u = *uniforms;
        engine::MeshRenderer* r = it.renderer;
        const std::shared_ptr<engine::Mesh>& mesh = *it.mesh;
        GpuMesh* g = Upload(mesh);
        // Blend shapes (a fuel column's fill) stream mixed vertices through a scratch buffer.
        auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r);
        bool blended = false;
        if (skinned && mesh->blendShapeCount() > 0)
            for (float w : skinned->blendShapeWeights()) blended |= w != 0;
        // The mixed vertices go up only when the weights differ from the ones in the buffer.
        if (blended && !(g->blended && g->weights == skinned->blendShapeWeights())) {
            std::vector<float> data = Interleave(*mesh, skinned->BlendedVertices());
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(),
                         GL_STREAM_DRAW);
            g->blended = true;
            g->weights = skinned->blendShapeWeights();
        } else if (!blended && g->blended) {
            std::vector<float> data = Interleave(*mesh, mesh->vertices);
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(),
                         GL_STATIC_DRAW);
            g->blended = false;
            g->weights.clear();
        }
        const Material* m =
            it.sub < r->materialCount() ? r->sharedMaterials()[it.sub].get() : nullptr;
        const Color base =
            m ? PropertyOr(*m, Material::kBaseColor, Color::White()) : Color::White();
        const Color tint = m ? PropertyOr(*m, Material::kTint, Color::White()) : Color::White();
        const Color emission =
            m ? PropertyOr(*m, Material::kEmissionColor, Color::Black()) : Color::Black();
        const Color rim = m ? PropertyOr(*m, Material::kFlatRimColor, Color{1, 1, 1, 0.35f})
                            : Color{1, 1, 1, 0.35f};
        const bool unlit = m && m->shader.find("Unlit") != std::string::npos;
        const Mat4 model = r->transform()->localToWorldMatrix();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
        if (!transparent) {
            const GLenum side = glm::determinant(glm::mat3(model)) < 0 ? GL_BACK : GL_FRONT;
            if (side != culled) glCullFace(culled = side);
        }
        // Material values are sent only when they differ from the last draw's.
        const MaterialState state{base, tint, emission, rim, unlit ? 1.f : 0.f};
        if (!haveState || !(state == last)) {
            glUniform4f(u.base, base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a);
            glUniform3f(u.emission, emission.r, emission.g, emission.b);
            glUniform4f(u.rim, rim.r, rim.g, rim.b, rim.a);
            glUniform1f(u.unlit, state.unlit);
            last = state;
            haveState = true;
        }
        const engine::SubMesh sm = mesh->GetSubMesh(it.sub);
        const uint32_t start =
            std::min<uint32_t>(sm.indexStart, static_cast<uint32_t>(g->indexCount));
        const uint32_t count =
            std::min<uint32_t>(sm.indexCount, static_cast<uint32_t>(g->indexCount) - start);
        if (count == 0) continue;
        if (g->vao != boundVao) glBindVertexArray(boundVao = g->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(start) * 4));
        ++_meshDraws;
    }
}

// [effects]
void SceneRenderer::DrawFx(Scene& scene) {
    _fxVerts.clear();
    const Vec4 uv(-kGlowEdge, kGlowEdge, kGlowEdge, -kGlowEdge);  // left, top, right, bottom
    auto push = [&](Vec3 p, float u, float v, const Color& c) {
        _fxVerts.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    // Trails: ribbons facing the camera, full width at the head, endWidth at the tail.
    for (engine::TrailRenderer* tr : scene.trails) {
        const auto& pts = tr->points();
        const size_t n = pts.size();
        const float uMid = 0;  // across the ribbon only
        for (size_t i = 0; i + 1 < n; ++i) {
            auto edge = [&](size_t k, Vec3& a, Vec3& b, Color& c) {
                const Vec3 p = pts[k].position;
                const Vec3 dir =
                    pts[std::min(k + 1, n - 1)].position - pts[k > 0 ? k - 1 : 0].position;
                Vec3 side = glm::cross(dir, scene.camPos - p);
                const float len = glm::length(side);
                side = len > 1e-6f ? side / len : scene.camRight;
                const float t =
                    static_cast<float>(k) / static_cast<float>(n - 1);  // 0 tail, 1 head
                const float w = engine::LerpUnclamped(tr->endWidth, tr->width, t) * 0.5f;
                a = p - side * w;
                b = p + side * w;
                c = tr->color;
                c.a *= t;
            };
            Vec3 a0, b0, a1, b1;
            Color c0, c1;
            edge(i, a0, b0, c0);
            edge(i + 1, a1, b1, c1);
            push(a0, uMid, uv.y, c0), push(b0, uMid, uv.w, c0), push(b1, uMid, uv.w, c1);
            push(a0, uMid, uv.y, c0), push(b1, uMid, uv.w, c1), push(a1, uMid, uv.y, c1);
        }
    }
    // Particles: soft round billboards that fade in quickly and out at the end of their life.
    for (engine::ParticleSystem* ps : scene.particles) {
        const bool local = ps->main.simulationSpace == engine::SimulationSpace::Local;
        const Mat4 toWorld = local ? ps->transform()->localToWorldMatrix() : Mat4(1);
        for (const engine::Particle& p : ps->particles()) {
            const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
            Color c = p.color;
            c.a *= std::min(1.f, life * 10.f) * (1 - life * life);
            if (c.a <= 0.003f) continue;
            const Vec3 center = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
            const float h = std::max(0.f, p.size) * 0.5f * (1 + 0.3f * life);
            const Vec3 r = scene.camRight * h, u = scene.camUp * h;
            push(center - r - u, uv.x, uv.w, c), push(center + r - u, uv.z, uv.w, c),
                push(center + r + u, uv.z, uv.y, c);
            push(center - r - u, uv.x, uv.w, c), push(center + r + u, uv.z, uv.y, c),
                push(center - r + u, uv.x, uv.y, c);
        }
    }
    // Placed quads: the blended ones with the particles, the additive ones in a second batch.
    auto quads = [&](bool additive) {
        for (engine::BillboardSet* set : scene.billboards) {
            if (set->additive != additive) continue;
            for (const engine::BillboardSet::Quad& q : set->quads) {
                if (q.color.a <= 0.003f || !(q.size > 0)) continue;
                const float h = q.size * 0.5f;
                Vec3 r = scene.camRight * h, u = scene.camUp * h;
                if (glm::dot(q.axis, q.axis) > 1e-8f) {
                    u = q.axis;
                    Vec3 side = glm::cross(q.axis, scene.camPos - q.position);
                    const float len = glm::length(side);
                    r = len > 1e-6f ? side / len * h : scene.camRight * h;
                }
                const Vec3 c = q.position;
                push(c - r - u, uv.x, uv.w, q.color), push(c + r - u, uv.z, uv.w, q.color),
                    push(c + r + u, uv.z, uv.y, q.color);
                push(c - r - u, uv.x, uv.w, q.color), push(c + r + u, uv.z, uv.y, q.color),
                    push(c - r + u, uv.x, uv.y, q.color);
            }
        }
    };
    quads(false);
    _fx.Use();
    glUniformMatrix4fv(_fx.Uniform("uViewProj"), 1, GL_FALSE, &scene.viewProj[0][0]);
    glBindVertexArray(_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, _fxVbo);
    auto flush = [&] {
        if (_fxVerts.empty()) return;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_fxVerts.size() * sizeof(FxVertex)),
                     _fxVerts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_fxVerts.size()));
        _fxVerts.clear();
    };
    flush();
    _fxVerts.clear();
    quads(true);
    if (_fxVerts.empty()) return;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    flush();
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace render
