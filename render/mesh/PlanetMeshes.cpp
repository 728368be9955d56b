/*
 * Builds planet meshes from a fixed table of looks. Planet wraps the index into the table, then
 * either hands a rocky look to Rocky, which paints craters onto a sphere face by face, or stacks
 * coloured latitude strips itself and adds a tilted ring where the look asks for one. The random
 * numbers are seeded from the index alone and nothing is kept between calls, so a look comes out
 * the same each time. HasRing and IsRocky read the same table with the same wrapping, so their
 * answers match what Planet draws.
 */
#include "render/mesh/PlanetMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "render/mesh/MeshBuilder.h"
#include "render/mesh/MeshMath.h"

namespace render {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

using meshmath::kPi;

// Splits 0xRRGGBB into channels of 0..1 with alpha 1: 0x3A8EE6 gives 58/255, 142/255 and 230/255,
// about 0.23, 0.56 and 0.90.
Color Hex(uint32_t c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.f,
            static_cast<float>((c >> 8) & 0xFF) / 255.f, static_cast<float>(c & 0xFF) / 255.f, 1.f};
}

// Two fields do double duty: bands is a wave frequency or, when rocky, a crater count, and a tilt
// of exactly 0 means no ring. A ring therefore needs a tilt other than 0; negative values lean it
// the other way.
struct Look {
    uint32_t a, b, c;    // band colours; for a rocky world ground, crater floor and rim
    float bands;         // band frequency; for a rocky world the number of craters
    float tilt;          // ring tilt in degrees
    bool rocky = false;  // a cratered solid world instead of banded clouds
};

// Home first, then ever stranger worlds further up the ladder.
const Look kLooks[PlanetMeshes::kCount] = {
    {0x3A8EE6, 0x49B86A, 0xF2F5F8, 3.0f, 0},       {0xB9B6B0, 0x77736D, 0xDAD7D2, 34.f, 0, true},
    {0xC8643A, 0x8E3E22, 0xE8A070, 22.f, 0, true}, {0x9A958E, 0x6A665F, 0xC4C0B8, 28.f, 0, true},
    {0xE8C170, 0xF5E3B0, 0xC08A3E, 6.0f, 0},       {0x9A6BE0, 0xD3B6FA, 0x5E3BA8, 4.5f, 24},
    {0x5ED39A, 0x2E9C6E, 0xC9F2D8, 5.5f, 0},       {0xF06A6A, 0xFFB0A0, 0x9E2E3E, 3.0f, 0},
    {0x4A6FE0, 0x8FB0FF, 0x253C8C, 7.0f, -20},     {0xF2D04A, 0xFFF1A8, 0xC7921E, 4.0f, 0},
    {0x60C8D0, 0xF08CC0, 0x3A7F9E, 5.0f, 0},       {0xB0B8D0, 0xE8ECF8, 0x6E7696, 6.5f, 30},
    {0xB0583A, 0x6E2E1E, 0xE09070, 26.f, 0, true}, {0x52E0B8, 0x2A6E9E, 0xA8FFE6, 5.0f, -15},
    {0xD05AC8, 0x5A2E8E, 0xFF9EE8, 6.0f, 0},       {0xFFCF5A, 0xFF7A3A, 0xFFF4D0, 3.5f, 22},
};

// Crater centres and sizes of a rocky world, the same on every run.
struct Crater {
    // A unit vector, so its dot product with a face direction is the cosine of the angle between
    // them.
    Vec3 centre;
    float radius;  // radians
};

// A small linear congruential generator, whose unsigned arithmetic wraps by design, supplies the
// numbers. Seeding with index + 1 keeps the seed from being zero for look 0. Changing the order or
// number of next() calls moves the craters after that point.
std::vector<Crater> Craters(int count, int index) {
    std::vector<Crater> out;
    uint32_t s = 0x9e3779b9u * static_cast<uint32_t>(index + 1);
    auto next = [&s] {
        // The top 24 bits divided by 2^24 give a float in 0..1 with 1 excluded; 24 bits is what a
        // float holds exactly.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    };
    for (int i = 0; i < count; ++i) {
        // An even spread of heights z with an even spread of angles covers the sphere evenly;
        // picking an even latitude instead would crowd craters at the poles. Since z stays within
        // -1..1, the square root never gets a negative value.
        const float z = next() * 2 - 1, t = next() * 2 * kPi, r = std::sqrt(1 - z * z);
        // The product of two draws favours small values, so most craters sit near the lower end of
        // the range 0.08..0.38 radians.
        const float size = 0.08f + 0.3f * next() * next();
        out.push_back({Vec3(r * std::cos(t), z, r * std::sin(t)), size});
    }
    return out;
}

// A grey-to-rusty solid world: broad dark plains, round craters with dark floors and bright
// rims, each face its own colour so the craters stay crisp.
void Rocky(MeshBuilder& b, const Look& look, int index) {
    const Color ground = Hex(look.a), floor = Hex(look.b), rim = Hex(look.c);
    const std::vector<Crater> craters = Craters(static_cast<int>(look.bands), index);
    const int rings = 20, segments = 36;
    // Grid point on the unit sphere: r runs from the south pole (0) to the north pole (20), s once
    // round. Being on a unit sphere, the point also serves as its own normal.
    auto point = [&](int r, int s) {
        const float phi = kPi * static_cast<float>(r) / rings;
        const float t = 2.f * kPi * static_cast<float>(s) / segments;
        return Vec3(std::sin(phi) * std::cos(t), -std::cos(phi), std::sin(phi) * std::sin(t));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s),
                       p11 = point(r + 1, s + 1);
            // The direction of the face's middle; the colour is decided once here for the whole
            // face.
            const Vec3 c = glm::normalize(p00 + p01 + p10 + p11);
            // Broad plains: a slow swell of darker ground.
            const float plains = std::sin(c.x * 2.3f + static_cast<float>(index)) *
                                 std::sin(c.y * 1.7f + 2 * c.z + static_cast<float>(index));
            Color col = Mix(ground, floor, plains > 0.35f ? 0.45f : 0.f);
            for (const Crater& k : craters) {
                // Angle to the crater's centre in units of its radius. For a radius of 0.2, the
                // floor reaches 0.16 radians and the rim 0.21. The clamp is needed because
                // rounding can push the dot product past 1, where acos returns NaN. Craters blend
                // in list order, so a later one paints over an earlier one where they overlap.
                const float d = std::acos(std::clamp(glm::dot(c, k.centre), -1.f, 1.f)) / k.radius;
                if (d < 0.8f)
                    col = Mix(col, floor, 0.75f);
                else if (d < 1.05f)
                    col = Mix(col, rim, 0.7f);
            }
            b.SetColor(col);
            // Four vertices of its own per face, because neighbours sharing one would also share
            // its colour. The normals stay those of the sphere, so the shading is still smooth.
            const uint32_t first = b.vertexCount();
            b.AddVertex(p00, p00);
            b.AddVertex(p10, p10);
            b.AddVertex(p11, p11);
            b.AddVertex(p01, p01);
            b.AddTriangle(first, first + 1, first + 2);
            b.AddTriangle(first, first + 2, first + 3);
        }
    }
}

}  // namespace

bool PlanetMeshes::HasRing(int index) {
    // The second modulo handles negatives, as % keeps the sign in C++: -1 gives -1, then 15.
    index = ((index % kCount) + kCount) % kCount;
    return kLooks[index].tilt != 0;
}

bool PlanetMeshes::IsRocky(int index) {
    index = ((index % kCount) + kCount) % kCount;
    return kLooks[index].rocky;
}

std::shared_ptr<engine::Mesh> PlanetMeshes::Planet(int index, int detail) {
    index = ((index % kCount) + kCount) % kCount;
    // Out-of-range details are clamped, not wrapped, which keeps the two segment tables in bounds.
    detail = detail < 0 ? 0 : detail >= kDetails ? kDetails - 1 : detail;
    static constexpr int kSegments[kDetails] = {36, 18, 9}, kRingSegments[kDetails] = {48, 24, 12};
    const Look& look = kLooks[index];
    const Color ca = Hex(look.a), cb = Hex(look.b), cc = Hex(look.c);
    MeshBuilder b("planet/" + std::to_string(index));
    if (look.rocky) {
        Rocky(b, look, index);
        return b.Build();
    }

    // Latitude strips, each its own colour, so the bands stay crisp.
    const int rings = 22, segments = kSegments[detail];
    for (int r = 0; r < rings; ++r) {
        // Taken at the middle of the strip, so each strip has a single colour. For home (3 bands,
        // index 0), strip 3 has lat 0.159 and wave 0.997, giving colour a; strip 11 has lat 0.523
        // and wave -0.98, giving c. The index shifts the phase, so looks with equal band counts
        // still differ.
        float lat = (static_cast<float>(r) + 0.5f) / rings;  // 0 south .. 1 north
        float wave = std::sin(lat * look.bands * kPi + static_cast<float>(index));
        // A faster wave that lightens or darkens the strip by at most 6%.
        float ripple = std::sin(lat * look.bands * 3.1f * kPi + 1.3f * static_cast<float>(index));
        Color col = wave > 0.35f ? ca : (wave > -0.4f ? cb : cc);
        col = Mix(col, ripple > 0 ? Color::White() : Color::Black(), 0.06f * std::fabs(ripple));
        if (index == 0 && (r == 0 || r == rings - 1)) col = cc;  // polar caps at home
        b.SetColor(col);
        uint32_t first = b.vertexCount();
        for (int k = 0; k <= 1; ++k) {
            float phi = kPi * static_cast<float>(r + k) / rings;
            // Runs to segments inclusive: the last column repeats the first position to close the
            // strip, hence rows of segments + 1 vertices below.
            for (int s = 0; s <= segments; ++s) {
                float t = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vec3 n(std::sin(phi) * std::cos(t), -std::cos(phi), std::sin(phi) * std::sin(t));
                b.AddVertex(n, n);
            }
        }
        const uint32_t row = segments + 1;
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = first + s;
            b.AddTriangle(a, a + row, a + row + 1);
            b.AddTriangle(a, a + row + 1, a + 1);
        }
    }

    if (look.tilt != 0) {
        // A flat ring of three bands, tilted about X.
        b.SetTransform(glm::rotate(engine::Mat4(1.f), look.tilt * engine::kDeg2Rad, Vec3(1, 0, 0)));
        const float h = 0.015f;
        const float r0 = 1.35f, r1 = 1.6f, r2 = 1.75f, r3 = 2.f;
        Color inner = Mix(cb, Color::White(), 0.3f), mid = Mix(cc, ca, 0.5f), outer = cb;
        // The outline runs out along the bottom, up the outer edge, back along the top and down
        // the inner edge, repeating its first point to close. Nine points make eight bands, so the
        // colour list must keep eight entries. The inner radius of 1.35 keeps the ring clear of
        // the unit sphere.
        b.LatheBands(
            {{r0, -h}, {r1, -h}, {r2, -h}, {r3, -h}, {r3, h}, {r2, h}, {r1, h}, {r0, h}, {r0, -h}},
            {inner, mid, outer, outer, outer, mid, inner, inner}, kRingSegments[detail], false,
            false);
        b.ResetTransform();
    }
    return b.Build();
}

}  // namespace render
