/*
 * Gathers positions, normals and colours for one mesh and turns simple solids into indexed
 * triangles. The shapes all go through AddVertex, which applies the current placement and colour,
 * and then AddTriangle, which settles the winding from the normals just stored, so a shape mainly
 * has to get its normals right. Colour, placement and detail last from one piece to the next and
 * must be set before the piece they are meant for. Build comes last: it derives the uvs from the
 * finished positions and leaves the builder with a fresh, empty mesh.
 */
#include "render/mesh/MeshBuilder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kEps = 1e-6f;
}  // namespace

// t is not clamped: 0 gives a, 1 gives b, and anything outside that range overshoots.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Below 1 the channels are scaled towards black and alpha is kept. From 1 up the excess is the
// share of white: 0.6 keeps 60% of each channel, 1.4 mixes in 40% white, and 2 or more gives
// white.
Color Shade(const Color& c, float factor) {
    if (factor >= 1.f) return Mix(c, Color::White(), std::fmin(1.f, factor - 1.f));
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

MeshBuilder::MeshBuilder(std::string name) : _mesh(std::make_shared<engine::Mesh>()) {
    _mesh->name = std::move(name);
}

void MeshBuilder::SetTransform(const Mat4& m) {
    _xf = m;
    // Normals need the inverse transpose to stay perpendicular to their surface under uneven
    // scaling. It is worked out once here instead of per vertex, and m must be invertible.
    _nxf = glm::transpose(glm::inverse(m));
}

int MeshBuilder::Around(int segments) const {
    if (_detail == 0 || segments <= 6) return segments;
    // Both divisions round up: 28 segments become 58 / 3 = 19 at detail 1 and 29 / 2 = 14 at
    // detail 2. 8 segments at detail 2 would give 4, which the next line raises to 6.
    const int fewer = _detail == 1 ? (segments * 2 + 2) / 3 : (segments + 1) / 2;
    return fewer < 6 ? 6 : fewer;
}

uint32_t MeshBuilder::AddVertex(const Vec3& p, const Vec3& n) {
    _mesh->vertices.push_back(Vec3(_xf * engine::Vec4(p, 1.f)));
    Vec3 wn = glm::mat3(_nxf) * n;
    float len = glm::length(wn);
    _mesh->normals.push_back(len > kEps ? wn / len : Vec3(0, 1, 0));
    _mesh->colors.push_back(_color);
    return vertexCount() - 1;
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = _mesh->vertices;
    const auto& n = _mesh->normals;
    // Measured on the placed positions, so a mirroring placement gets its winding corrected as
    // well.
    Vec3 cr = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(cr, cr) < 1e-14f) return;  // a sliver at a pole or an axis point
    if (glm::dot(cr, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    _mesh->indices.insert(_mesh->indices.end(), {a, b, c});
}

void MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments, bool capBottom,
                        bool capTop) {
    LatheBands(profile, {}, segments, capBottom, capTop);
}

void MeshBuilder::LatheBands(const std::vector<Vec2>& profile, const std::vector<Color>& bandColors,
                             int segments, bool capBottom, bool capTop) {
    if (profile.size() < 2) return;
    segments = Around(segments < 3 ? 3 : segments);
    const Color base = _color;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Vec2 p0 = profile[i], p1 = profile[i + 1];
        Vec2 d = p1 - p0;
        if (glm::length(d) < kEps) continue;
        // Colours go by step index, so a skipped zero-length step still uses up its colour. Steps
        // beyond the end of the list keep the last colour applied.
        if (i < bandColors.size()) _color = bandColors[i];
        // The step turned by a quarter: one going straight up, (0, 1), gives (1, 0), away from the
        // axis. An outer wall listed from top to bottom would face inwards.
        Vec2 n2 = glm::normalize(Vec2(d.y, -d.x));
        uint32_t first = vertexCount();
        for (int j = 0; j <= segments; ++j) {
            float t = kTau * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(t), s = std::sin(t);
            Vec3 n(n2.x * c, n2.y, n2.x * s);
            AddVertex(Vec3(p0.x * c, p0.y, p0.x * s), n);
            AddVertex(Vec3(p1.x * c, p1.y, p1.x * s), n);
        }
        for (int j = 0; j < segments; ++j) {
            // Column j has its lower point at a and its upper point at a + 1; the next column
            // follows at a + 2 and a + 3. Where one end of the band lies on the axis, one of the
            // two triangles collapses and AddTriangle drops it.
            uint32_t a = first + 2 * static_cast<uint32_t>(j);
            AddTriangle(a, a + 1, a + 3);
            AddTriangle(a, a + 3, a + 2);
        }
    }
    _color = base;
    auto cap = [&](Vec2 p, float ny, const Color& col) {
        // An end that already meets the axis has no hole to close.
        if (p.x <= kEps) return;
        _color = col;
        uint32_t centre = AddVertex(Vec3(0, p.y, 0), Vec3(0, ny, 0));
        for (int j = 0; j <= segments; ++j) {
            float t = kTau * static_cast<float>(j) / static_cast<float>(segments);
            AddVertex(Vec3(p.x * std::cos(t), p.y, p.x * std::sin(t)), Vec3(0, ny, 0));
        }
        for (int j = 0; j < segments; ++j)
            AddTriangle(centre, centre + 1 + static_cast<uint32_t>(j),
                        centre + 2 + static_cast<uint32_t>(j));
        _color = base;
    };
    if (capBottom) cap(profile.front(), -1.f, bandColors.empty() ? base : bandColors.front());
    if (capTop) cap(profile.back(), 1.f, bandColors.empty() ? base : bandColors.back());
}

void MeshBuilder::Cylinder(const Vec3& base, float radius, float height, int segments) {
    Mat4 saved = _xf;
    // The base is read inside the current placement, which is put back afterwards through
    // SetTransform so that the normal matrix follows too.
    SetTransform(saved * glm::translate(Mat4(1.f), base));
    Lathe({{radius, 0.f}, {radius, height}}, segments);
    SetTransform(saved);
}

void MeshBuilder::FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                           const Vec3* interior) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > kEps ? n / len : Vec3(0, 1, 0);
    // The interior point is in the same unplaced space as the corners. Only a, b and c set the
    // normal, so d should lie in their plane.
    if (interior && glm::dot(n, (a + b + c + d) * 0.25f - *interior) < 0) n = -n;
    uint32_t i0 = AddVertex(a, n), i1 = AddVertex(b, n), i2 = AddVertex(c, n), i3 = AddVertex(d, n);
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

void MeshBuilder::FlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3* interior) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > kEps ? n / len : Vec3(0, 1, 0);
    if (interior && glm::dot(n, (a + b + c) / 3.f - *interior) < 0) n = -n;
    uint32_t i0 = AddVertex(a, n), i1 = AddVertex(b, n), i2 = AddVertex(c, n);
    AddTriangle(i0, i1, i2);
}

void MeshBuilder::Box(const Vec3& center, const Vec3& size) {
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0);
            n[axis] = static_cast<float>(sign);
            Vec3 u(0), v(0);
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            v[(axis + 2) % 3] = h[(axis + 2) % 3];
            // For axis 0, u runs along Y and v along Z, and Y x Z = X, so the positive face is
            // wound correctly as listed; AddTriangle flips the negative one.
            Vec3 fc = center + n * h[axis];
            uint32_t i0 = AddVertex(fc - u - v, n), i1 = AddVertex(fc + u - v, n),
                     i2 = AddVertex(fc + u + v, n), i3 = AddVertex(fc - u + v, n);
            AddTriangle(i0, i1, i2);
            AddTriangle(i0, i2, i3);
        }
    }
}

void MeshBuilder::Sphere(const Vec3& center, float radius, int rings, int segments) {
    if (rings < 2) rings = 2;
    segments = Around(segments < 3 ? 3 : segments);
    uint32_t first = vertexCount();
    for (int r = 0; r <= rings; ++r) {
        float phi = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float t = kTau * static_cast<float>(s) / static_cast<float>(segments);
            // Rows run from the bottom pole (phi = 0, y = -1) to the top. On a unit sphere the
            // position is also the normal, which gives the smooth shading.
            Vec3 n(std::sin(phi) * std::cos(t), -std::cos(phi), std::sin(phi) * std::sin(t));
            AddVertex(center + n * radius, n);
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments) + 1;
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = first + r * row + s;
            AddTriangle(a, a + row, a + row + 1);
            AddTriangle(a, a + row + 1, a + 1);
        }
}

void MeshBuilder::ExtrudeXY(const std::vector<Vec2>& outline, float depth, const Vec2& fanCenter) {
    if (outline.size() < 3) return;
    const float hz = depth * 0.5f;
    for (int side = -1; side <= 1; side += 2) {
        Vec3 n(0, 0, static_cast<float>(side));
        uint32_t c = AddVertex(Vec3(fanCenter, static_cast<float>(side) * hz), n);
        for (const Vec2& p : outline) AddVertex(Vec3(p, static_cast<float>(side) * hz), n);
        const uint32_t count = static_cast<uint32_t>(outline.size());
        for (uint32_t i = 0; i < count; ++i) AddTriangle(c, c + 1 + i, c + 1 + (i + 1) % count);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        Vec2 e = b - a;
        if (glm::length(e) < kEps) continue;
        // An edge going up (+Y) gets the normal +X, so the solid must lie on its -X side. An
        // outline listed the other way round would have its walls facing inwards.
        Vec3 n = glm::normalize(Vec3(e.y, -e.x, 0));
        uint32_t i0 = AddVertex(Vec3(a, -hz), n), i1 = AddVertex(Vec3(b, -hz), n),
                 i2 = AddVertex(Vec3(b, hz), n), i3 = AddVertex(Vec3(a, hz), n);
        AddTriangle(i0, i1, i2);
        AddTriangle(i0, i2, i3);
    }
}

std::shared_ptr<engine::Mesh> MeshBuilder::Build() {
    auto& m = *_mesh;
    // The uvs below need the centre and the lowest point, so the bounds come first.
    m.RecalculateBounds();
    const engine::Bounds& b = m.bounds();
    float h = b.size().y > kEps ? b.size().y : 1.f;
    m.uvs.clear();
    m.uvs.reserve(m.vertices.size());
    for (const Vec3& p : m.vertices) {
        // The angle round the vertical centre line: +X gives 0.5 and +Z gives 0.75.
        float u = std::atan2(p.z - b.center.z, p.x - b.center.x) / kTau + 0.5f;
        m.uvs.emplace_back(u, (p.y - b.min().y) / h);
    }
    m.Validate();
    auto out = _mesh;
    // Keeps later pieces out of the mesh handed over. The new one has no name, while colour,
    // placement and detail carry over.
    _mesh = std::make_shared<engine::Mesh>();
    return out;
}

}  // namespace render
