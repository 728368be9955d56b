#include "render/gl/SkyRenderer.h"

#include <algorithm>

#include "engine/Material.h"

namespace render {

using engine::Color;
using engine::Material;
using engine::Vec3;

namespace {

const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far-plane point in homogeneous world space interpolates linearly across the screen.
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec4 vFar;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uGlow;
uniform float uRotation;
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
    vec3 dir = normalize(vFar.xyz / vFar.w - uCamPos);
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
    // Soft cloud bands that turn with the sky, thinning out as the air does.
    float az = atan(dir.z, dir.x) + radians(uRotation);
    float band = sin(az * 5.0) * 0.5 + 0.5;
    band *= sin(az * 3.0 + 1.7) * 0.5 + 0.5;
    float height = (1.0 - clamp(abs(rel - 0.2) * 5.0, 0.0, 1.0)) * smoothstep(0.0, 0.1, rel);
    col = mix(col, vec3(1.0), 0.35 * (1.0 - uSpaceAmount) * smoothstep(0.25, 0.8, band) * height);
    // Stars: one in a few hundred cells of a grid over the sky, fixed to the sky's turn.
    vec3 cellDir = vec3(cos(az) * length(dir.xz), e, sin(az) * length(dir.xz)) * 140.0;
    vec3 cell = floor(cellDir);
    float h = Hash(cell);
    float star = step(0.985, h) * smoothstep(0.42, 0.05, length(fract(cellDir) - 0.5));
    star *= uStars * smoothstep(0.0, 0.04, rel) * (0.55 + 0.45 * fract(h * 71.0));
    col += vec3(star);
    // The thin air along the limb glows in the planet's colour, brightest right at the edge.
    float glow = up ? exp(-rel * 14.0) : exp(rel * 60.0);
    col += uGlow * glow * (0.25 + 0.75 * uSpaceAmount) * smoothstep(0.0, 0.02, uDip);
    outColor = vec4(col, 1.0);
}
)";

Vec3 SkyRgb(Color c) {
    return Vec3(c.r, c.g, c.b);
}

Vec3 SkyColorOr(const Material& m, const char* name, Vec3 fallback) {
    return m.HasProperty(name) ? SkyRgb(m.GetColor(name)) : fallback;
}

float SkyFloatOr(const Material& m, const char* name, float fallback) {
    return m.HasProperty(name) ? m.GetFloat(name) : fallback;
}

}  // namespace

SkyRenderer::~SkyRenderer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool SkyRenderer::Init() {
    if (!_program.Build("sky", kSkyVertex, kSkyFragment)) return false;
    glGenVertexArrays(1, &_vao);
    return true;
}

SkyRenderer::Look SkyRenderer::LookOf(const Material* sky, Color fallback) {
    Look look;
    Color bg = fallback;
    float exposure = 1;
    if (sky) {
        if (sky->HasProperty(Material::kTint)) bg = sky->GetColor(Material::kTint);
        look.rotation = SkyFloatOr(*sky, Material::kRotation, 0);
        exposure = SkyFloatOr(*sky, Material::kExposure, 1);
    }
    // On the ground the sky material's tint gives the zenith; the horizon is a paler version.
    const Vec3 tint = SkyRgb(bg) * std::clamp(exposure, 0.f, 8.f);
    look.zenith = tint * 0.85f;
    look.horizon = glm::mix(tint, Vec3(1), 0.55f);
    look.ground = glm::mix(tint, Vec3(0.9f, 0.95f, 1), 0.4f);
    look.glow = glm::mix(tint, Vec3(1), 0.5f);
    if (!sky) return look;
    look.zenith = SkyColorOr(*sky, "_SkyZenith", look.zenith);
    look.horizon = SkyColorOr(*sky, "_SkyHorizon", look.horizon);
    look.ground = SkyColorOr(*sky, "_SkyGround", look.ground);
    look.glow = SkyColorOr(*sky, "_SkyGlow", look.glow);
    look.spaceAmount = std::clamp(SkyFloatOr(*sky, "_SkySpace", 0), 0.f, 1.f);
    look.stars = std::clamp(SkyFloatOr(*sky, "_SkyStars", 0), 0.f, 1.f);
    look.dip = std::clamp(SkyFloatOr(*sky, "_SkyDip", 0), 0.f, 1.2f);
    return look;
}

void SkyRenderer::Draw(const Look& look, const engine::Mat4& viewProj, Vec3 camPos) {
    _program.Use();
    glUniformMatrix4fv(_program.Uniform("uInvViewProj"), 1, GL_FALSE,
                       &glm::inverse(viewProj)[0][0]);
    glUniform3fv(_program.Uniform("uCamPos"), 1, &camPos[0]);
    glUniform3fv(_program.Uniform("uZenith"), 1, &look.zenith[0]);
    glUniform3fv(_program.Uniform("uHorizon"), 1, &look.horizon[0]);
    glUniform3fv(_program.Uniform("uGround"), 1, &look.ground[0]);
    glUniform3fv(_program.Uniform("uGlow"), 1, &look.glow[0]);
    glUniform1f(_program.Uniform("uRotation"), look.rotation);
    glUniform1f(_program.Uniform("uSpaceAmount"), look.spaceAmount);
    glUniform1f(_program.Uniform("uStars"), look.stars);
    glUniform1f(_program.Uniform("uDip"), look.dip);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace render
