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

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Material;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr int kMaxDirectional = 2;
constexpr int kMaxPoint = 4;

// [shaders]
const char* kLitVertex = R"(#version 300 es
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLight;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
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
    vLight = light;
    // Fog changes slowly with distance: per vertex it looks the same.
    float dist = length(uCamPos - vWorld);
    vFog = clamp(1.0 - exp(-uFogDensity * uFogDensity * dist * dist), 0.0, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Compiled twice: with POINT_LIGHTS only for scenes that have point lights, since the software
// rasteriser pays for a light loop on every pixel even when it runs no iteration.
const char* kLitFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLight;
in float vFog;
uniform vec4 uBase;
uniform vec4 uTint;
uniform vec3 uEmission;
uniform vec4 uRim;
uniform vec3 uCamPos;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform int uPointCount;
uniform vec3 uFogColor;
uniform float uUnlit;
out vec4 outColor;
void main() {
    vec4 albedo = vColor * uBase * uTint;
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 light = vLight;
#ifdef POINT_LIGHTS
    // Point lights fall off within their range, too fast to interpolate between vertices.
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 l = uPointPos[i].xyz - vWorld;
        float r = length(l);
        float fade = clamp(1.0 - r / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, l / max(r, 1e-4)), 0.0) * fade * fade;
    }
#endif
    // Bright but not blown out: light above 1 rolls off softly instead of clipping.
    light = mix(light, 1.0 + (light - 1.0) / (1.0 + 2.0 * (light - 1.0)), step(1.0, light));
    vec3 color = mix(albedo.rgb * light, albedo.rgb, uUnlit);
    float rim = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    rim *= rim;
    color += uRim.rgb * uRim.a * (rim * rim);
    color += uEmission;
    color = mix(color, uFogColor, vFog);
    outColor = vec4(color, albedo.a);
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

const char* kFxFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).a);
}
)";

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

bool SceneRenderer::Init() {
    const std::string plain = std::string("#version 300 es\n") + kLitFragment;
    const std::string points =
        std::string("#version 300 es\n#define POINT_LIGHTS\n") + kLitFragment;
    if (!_litPlain.Build("lit", kLitVertex, plain.c_str()) ||
        !_litPoints.Build("lit points", kLitVertex, points.c_str()) ||
        !_sky.Init() || !_fx.Build("fx", kFxVertex, kFxFragment))
        return false;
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
    return &g;
}

// [frame]
void SceneRenderer::Draw(engine::Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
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
    if (!scene.camera) return;

    const Mat4 view = scene.camera->viewMatrix();
    const Mat4 proj = scene.camera->projectionMatrix();
    scene.viewProj = proj * view;
    scene.camPos = scene.camera->transform()->position();
    scene.camRight = scene.camera->transform()->right();
    scene.camUp = scene.camera->transform()->up();

    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawMeshes(scene, false);
    // The sky after the opaque meshes: the depth test leaves only the pixels they do not cover.
    glDepthMask(GL_FALSE);
    _sky.Draw(scene.sky, scene.viewProj, scene.camPos);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshes(scene, true);
    DrawFx(scene);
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
    ShaderProgram& lit = pointLights > 0 ? _litPoints : _litPlain;
    lit.Use();
    glUniformMatrix4fv(lit.Uniform("uViewProj"), 1, GL_FALSE, &scene.viewProj[0][0]);
    glUniform3fv(lit.Uniform("uCamPos"), 1, &scene.camPos[0]);
    const Color& amb = engine::RenderSettings::ambientLight;
    const Vec3 ambient(amb.r, amb.g, amb.b);
    glUniform3fv(lit.Uniform("uAmbient"), 1, &ambient[0]);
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
    glUniform1i(lit.Uniform("uSunCount"), suns);
    if (suns) {
        glUniform3fv(lit.Uniform("uSunDir"), suns, &sunDir[0][0]);
        glUniform3fv(lit.Uniform("uSunColor"), suns, &sunColor[0][0]);
    }
    glUniform1i(lit.Uniform("uPointCount"), points);
    if (points) {
        glUniform4fv(lit.Uniform("uPointPos"), points, &pointPos[0][0]);
        glUniform3fv(lit.Uniform("uPointColor"), points, &pointColor[0][0]);
    }
    glUniform3fv(lit.Uniform("uFogColor"), 1, &scene.fogColor[0]);
    glUniform1f(lit.Uniform("uFogDensity"), scene.fogDensity);

    struct Item {
        engine::MeshRenderer* renderer;
        int sub;
        float depth;
    };
    std::vector<Item> items;
    for (engine::MeshRenderer* r : scene.meshes) {
        const auto& mats = r->sharedMaterials();
        const int subs = r->mesh->subMeshCount();
        for (int s = 0; s < subs; ++s) {
            const Material* m = s < static_cast<int>(mats.size()) ? mats[s].get() : nullptr;
            if (!m && !mats.empty()) continue;  // a sub-mesh without a material is not drawn
            const float alpha = m ? PropertyOr(*m, Material::kBaseColor, Color::White()).a *
                                        PropertyOr(*m, Material::kTint, Color::White()).a
                                  : 1.f;
            if ((alpha < 0.999f) != transparent || alpha <= 0.001f) continue;
            items.push_back({r, s, glm::length(r->transform()->position() - scene.camPos)});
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

    for (const Item& it : items) {
        engine::MeshRenderer* r = it.renderer;
        const std::shared_ptr<engine::Mesh>& mesh = r->mesh;
        GpuMesh* g = Upload(mesh);
        // Blend shapes (a fuel column's fill) stream mixed vertices through a scratch buffer.
        auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(r);
        bool blended = false;
        if (skinned && mesh->blendShapeCount() > 0)
            for (float w : skinned->blendShapeWeights()) blended |= w != 0;
        if (blended) {
            std::vector<float> data = Interleave(*mesh, skinned->BlendedVertices());
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(),
                         GL_STREAM_DRAW);
            g->blended = true;
        } else if (g->blended) {
            std::vector<float> data = Interleave(*mesh, mesh->vertices);
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(),
                         GL_STATIC_DRAW);
            g->blended = false;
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
        glUniformMatrix4fv(lit.Uniform("uModel"), 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(lit.Uniform("uNormalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
        glUniform4f(lit.Uniform("uBase"), base.r, base.g, base.b, base.a);
        glUniform4f(lit.Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
        glUniform3f(lit.Uniform("uEmission"), emission.r, emission.g, emission.b);
        glUniform4f(lit.Uniform("uRim"), rim.r, rim.g, rim.b, rim.a);
        glUniform1f(lit.Uniform("uUnlit"), unlit ? 1.f : 0.f);
        const engine::SubMesh sm = mesh->GetSubMesh(it.sub);
        const uint32_t start =
            std::min<uint32_t>(sm.indexStart, static_cast<uint32_t>(g->indexCount));
        const uint32_t count =
            std::min<uint32_t>(sm.indexCount, static_cast<uint32_t>(g->indexCount) - start);
        if (count == 0) continue;
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(start) * 4));
        ++_meshDraws;
    }
}

// [effects]
void SceneRenderer::DrawFx(Scene& scene) {
    _fxVerts.clear();
    if (!_particleAtlas) return;
    const Vec4 uv = _particleUv / Vec4(static_cast<float>(_particleAtlas->width()),
                                       static_cast<float>(_particleAtlas->height()),
                                       static_cast<float>(_particleAtlas->width()),
                                       static_cast<float>(_particleAtlas->height()));
    auto push = [&](Vec3 p, float u, float v, const Color& c) {
        _fxVerts.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    // Trails: ribbons facing the camera, full width at the head, endWidth at the tail.
    for (engine::TrailRenderer* tr : scene.trails) {
        const auto& pts = tr->points();
        const size_t n = pts.size();
        const float uMid = (uv.x + uv.z) * 0.5f;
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
    if (!_particleTex) return;
    _fx.Use();
    glUniformMatrix4fv(_fx.Uniform("uViewProj"), 1, GL_FALSE, &scene.viewProj[0][0]);
    glUniform1i(_fx.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _particleTex);
    glBindVertexArray(_fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, _fxVbo);
    auto flush = [&] {
        if (_fxVerts.empty()) return;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_fxVerts.size() * sizeof(FxVertex)), _fxVerts.data(),
                     GL_STREAM_DRAW);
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
