/*
 * Draws the sky as one full-screen triangle, using a shader compiled in variants so that a frame
 * pays only for the parts it shows. LookOf boils a material, or just a background colour, down to
 * a Look; Draw picks the feature set from that Look, gets the program from Variant and uploads the
 * values. Variants are built on demand and kept, except the cloud band one, which Init builds up
 * front. Init must succeed before Draw, which needs its vertex array.
 */
#include "render/gl/SkyRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Material.h"

namespace render {

using engine::Color;
using engine::Material;
using engine::Vec3;

namespace {

// The corners come from gl_VertexID alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle
// that covers the whole screen. A z of 0.9999 becomes depth 0.99995 with the default depth range,
// just in front of a buffer cleared to 1 and behind nearly everything drawn before.
const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far plane faces the camera, so its points (and the view direction to them) change
    // linearly across the screen: the direction is interpolated, not divided out per pixel.
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uCamPos;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Compiled per look: the ground's sky has no stars and no limb glow, deep space no cloud bands,
// and the software rasteriser pays for every line of a shader on every pixel.
const char* kSkyFragment = R"(
precision highp float;
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uGlow;
uniform vec2 uTurn;
uniform float uSpaceAmount;
uniform float uStars;
uniform float uDip;
out vec4 outColor;
float Hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}
void main() {
    vec3 dir = normalize(vDir);
    float e = dir.y;
    // The planet's limb sinks below the horizon as the rocket climbs and bows down at the
    // sides: the ground below reads as a round planet.
    float side = dir.x / max(abs(dir.z), 0.2);
    float limb = -uDip - uDip * 1.6 * side * side;
    float rel = e - limb;
    // Smooth through the horizon: no seam where the sky meets the ground colour.
    // One exponential for both sides of the horizon: the software rasteriser runs both arms.
    bool up = rel > 0.0;
    vec3 col = mix(uHorizon, up ? uZenith : uGround, 1.0 - exp(-abs(rel) * (up ? 2.5 : 6.0)));
    // The direction round the sky turned with it, as (cos, sin) of the azimuth times the
    // length of dir.xz: the angle's sines come from it without trigonometry.
    vec2 around = vec2(dir.x * uTurn.x - dir.z * uTurn.y, dir.x * uTurn.y + dir.z * uTurn.x);
#ifdef BANDS
    // Soft cloud bands that turn with the sky, thinning out as the air does:
    // sin(5 az) and sin(3 az + 1.7).
    vec2 cs = around / max(length(around), 1e-6);
    float c2 = cs.x * cs.x, s2 = cs.y * cs.y;
    float sin3 = cs.y * (3.0 - 4.0 * s2), cos3 = cs.x * (4.0 * c2 - 3.0);
    float sin5 = cs.y * (5.0 - 20.0 * s2 + 16.0 * s2 * s2);
    float band = sin5 * 0.5 + 0.5;
    band *= (sin3 * -0.12884449 + cos3 * 0.99166481) * 0.5 + 0.5;
    float height = (1.0 - clamp(abs(rel - 0.2) * 5.0, 0.0, 1.0)) * smoothstep(0.0, 0.1, rel);
    col = mix(col, vec3(1.0), 0.35 * (1.0 - uSpaceAmount) * smoothstep(0.25, 0.8, band) * height);
#endif
#ifdef SPACE
    // Stars: one in a few hundred cells of a grid over the sky, fixed to the sky's turn.
    vec3 cellDir = vec3(around.x, e, around.y) * 140.0;
    vec3 cell = floor(cellDir);
    float h = Hash(cell);
    float star = step(0.985, h) * smoothstep(0.42, 0.05, length(fract(cellDir) - 0.5));
    star *= uStars * smoothstep(0.0, 0.04, rel) * (0.55 + 0.45 * fract(h * 71.0));
    col += vec3(star);
    // The thin air along the limb glows in the planet's colour, brightest right at the edge.
    float glow = up ? exp(-rel * 14.0) : exp(rel * 60.0);
    col += uGlow * glow * (0.25 + 0.75 * uSpaceAmount) * smoothstep(0.0, 0.02, uDip);
#endif
    outColor = vec4(col, 1.0);
}
)";

Vec3 SkyRgb(Color c) {
    return Vec3(c.r, c.g, c.b);
}

// The property is tested first, so a material without it keeps the colour derived from the tint.
Vec3 SkyColorOr(const Material& m, const char* name, Vec3 fallback) {
    return m.HasProperty(name) ? SkyRgb(m.GetColor(name)) : fallback;
}

float SkyFloatOr(const Material& m, const char* name, float fallback) {
    return m.HasProperty(name) ? m.GetFloat(name) : fallback;
}

}  // namespace

// Only the vertex array is freed here; each ShaderProgram in _variants deletes its own program.
// The GL context must still be current.
SkyRenderer::~SkyRenderer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool SkyRenderer::Init() {
    // This variant is also Draw's last resort, so without it there is no point in going on.
    if (!Variant(kBands)) return false;
    // The array holds no attributes, but one is still bound for the draw call.
    glGenVertexArrays(1, &_vao);
    return true;
}

// The feature bits index _variants directly: bands 1, space 2, both 3.
ShaderProgram* SkyRenderer::Variant(int features) {
    Program& v = _variants[features];
    if (v.tried) return v.ready ? &v.program : nullptr;
    // Set before building, so a variant the driver refuses is not compiled again on every frame.
    v.tried = true;
    // The version directive has to come before the defines, which is why kSkyFragment carries none
    // of its own.
    std::string source = "#version 300 es\n";
    if (features & kBands) source += "#define BANDS\n";
    if (features & kSpace) source += "#define SPACE\n";
    source += kSkyFragment;
    v.ready = v.program.Build("sky", kSkyVertex, source.c_str());
    return v.ready ? &v.program : nullptr;
}

SkyRenderer::Look SkyRenderer::LookOf(const Material* sky, Color fallback) {
    Look look;
    Color bg = fallback;
    float exposure = 1;
    if (sky) {
        if (sky->HasProperty(Material::kTint)) bg = sky->GetColor(Material::kTint);
        look.rotation = SkyFloatOr(*sky, Material::kRotation, 0);
        // Exposure scales only the tint and the colours derived from it; colours the material
        // names itself are taken as they are.
        exposure = SkyFloatOr(*sky, Material::kExposure, 1);
    }
    // On the ground the sky material's tint gives the zenith; the horizon is a paler version.
    const Vec3 tint = SkyRgb(bg) * std::clamp(exposure, 0.f, 8.f);
    // A tint of (0.2, 0.4, 0.8) gives a zenith of (0.17, 0.34, 0.68) and a horizon of (0.64, 0.73,
    // 0.91).
    look.zenith = tint * 0.85f;
    look.horizon = glm::mix(tint, Vec3(1), 0.55f);
    look.ground = glm::mix(tint, Vec3(0.9f, 0.95f, 1), 0.4f);
    look.glow = glm::mix(tint, Vec3(1), 0.5f);
    // Without a material the rotation, space amount, stars and dip stay 0, which makes Draw choose
    // the bands alone.
    if (!sky) return look;
    look.zenith = SkyColorOr(*sky, "_SkyZenith", look.zenith);
    look.horizon = SkyColorOr(*sky, "_SkyHorizon", look.horizon);
    look.ground = SkyColorOr(*sky, "_SkyGround", look.ground);
    look.glow = SkyColorOr(*sky, "_SkyGlow", look.glow);
    // Draw drops the cloud bands once this reaches 1, and the shader uses 1 minus it as their
    // strength, so it must stay within 0 to 1.
    look.spaceAmount = std::clamp(SkyFloatOr(*sky, "_SkySpace", 0), 0.f, 1.f);
    look.stars = std::clamp(SkyFloatOr(*sky, "_SkyStars", 0), 0.f, 1.f);
    look.dip = std::clamp(SkyFloatOr(*sky, "_SkyDip", 0), 0.f, 1.2f);
    return look;
}

// Sets no depth or blend state of its own: the caller must have the depth test on and the opaque
// meshes drawn for the sky to stay behind them.
void SkyRenderer::Draw(const Look& look, const engine::Mat4& viewProj, Vec3 camPos) {
    // Stars and the limb's glow show once the flight has climbed; the cloud bands are gone in
    // space. Each part is left out of the program while it adds nothing.
    const bool space = look.stars > 0 || look.dip > 0;
    // Never 0. No stars and no dip gives 1; a dip of 0.3 at space amount 0.4 gives 3; the same dip
    // at space amount 1 gives 2.
    const int features = (look.spaceAmount < 1 || !space ? kBands : 0) | (space ? kSpace : 0);
    ShaderProgram* variant = Variant(features);
    // Without that program the sky is drawn by the whole one, or, failing that, by the ground's.
    if (!variant) variant = Variant(kBands | kSpace);
    // Init has already built this one, so asking again costs nothing.
    if (!variant) variant = Variant(kBands);
    if (!variant) return;
    ShaderProgram& p = *variant;
    p.Use();
    const float turn = look.rotation * engine::kDeg2Rad;
    // The temporary inverse lives until the end of the call, so the pointer into it is valid while
    // GL copies the matrix.
    glUniformMatrix4fv(p.Uniform("uInvViewProj"), 1, GL_FALSE, &glm::inverse(viewProj)[0][0]);
    glUniform3fv(p.Uniform("uCamPos"), 1, &camPos[0]);
    glUniform3fv(p.Uniform("uZenith"), 1, &look.zenith[0]);
    glUniform3fv(p.Uniform("uHorizon"), 1, &look.horizon[0]);
    glUniform3fv(p.Uniform("uGround"), 1, &look.ground[0]);
    // The glow and the stars are used only by programs built with SPACE; in the others the
    // location is -1 and the upload does nothing.
    glUniform3fv(p.Uniform("uGlow"), 1, &look.glow[0]);
    // Sine and cosine are taken once here instead of per pixel. A rotation of 90 degrees gives (0,
    // 1), which turns the direction (x, z) into (-z, x).
    glUniform2f(p.Uniform("uTurn"), std::cos(turn), std::sin(turn));
    glUniform1f(p.Uniform("uSpaceAmount"), look.spaceAmount);
    glUniform1f(p.Uniform("uStars"), look.stars);
    glUniform1f(p.Uniform("uDip"), look.dip);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace render
