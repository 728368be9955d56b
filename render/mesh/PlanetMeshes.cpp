#include "render/mesh/PlanetMeshes.h"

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

Color Hex(uint32_t c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.f,
            static_cast<float>((c >> 8) & 0xFF) / 255.f, static_cast<float>(c & 0xFF) / 255.f, 1.f};
}

struct Look {
    uint32_t a, b, c;  // band colours
    float bands;       // band frequency
    float tilt;        // ring tilt in degrees
};

// Home first, then ever stranger worlds further up the ladder.
const Look kLooks[PlanetMeshes::kCount] = {
    {0x3A8EE6, 0x49B86A, 0xF2F5F8, 3.0f, 0},   {0xC9C5BE, 0x9C978F, 0x7B766F, 4.0f, 0},
    {0xE07A4A, 0xF2B77A, 0xA8482C, 5.0f, 18},  {0x7CD6E8, 0xB8F0F5, 0x4A9FC4, 3.5f, 0},
    {0xE8C170, 0xF5E3B0, 0xC08A3E, 6.0f, 0},   {0x9A6BE0, 0xD3B6FA, 0x5E3BA8, 4.5f, 24},
    {0x5ED39A, 0x2E9C6E, 0xC9F2D8, 5.5f, 0},   {0xF06A6A, 0xFFB0A0, 0x9E2E3E, 3.0f, 0},
    {0x4A6FE0, 0x8FB0FF, 0x253C8C, 7.0f, -20}, {0xF2D04A, 0xFFF1A8, 0xC7921E, 4.0f, 0},
    {0x60C8D0, 0xF08CC0, 0x3A7F9E, 5.0f, 0},   {0xB0B8D0, 0xE8ECF8, 0x6E7696, 6.5f, 30},
    {0xE89A3A, 0x7A3E1E, 0xF7D28A, 4.5f, 0},   {0x52E0B8, 0x2A6E9E, 0xA8FFE6, 5.0f, -15},
    {0xD05AC8, 0x5A2E8E, 0xFF9EE8, 6.0f, 0},   {0xFFCF5A, 0xFF7A3A, 0xFFF4D0, 3.5f, 22},
};

}  // namespace

bool PlanetMeshes::HasRing(int index) {
    index = ((index % kCount) + kCount) % kCount;
    return kLooks[index].tilt != 0;
}

std::shared_ptr<engine::Mesh> PlanetMeshes::Planet(int index, int detail) {
    index = ((index % kCount) + kCount) % kCount;
    detail = detail < 0 ? 0 : detail >= kDetails ? kDetails - 1 : detail;
    static constexpr int kSegments[kDetails] = {36, 18, 9}, kRingSegments[kDetails] = {48, 24, 12};
    const Look& look = kLooks[index];
    const Color ca = Hex(look.a), cb = Hex(look.b), cc = Hex(look.c);
    MeshBuilder b("planet/" + std::to_string(index));

    // Latitude strips, each its own colour, so the bands stay crisp.
    const int rings = 22, segments = kSegments[detail];
    for (int r = 0; r < rings; ++r) {
        float lat = (static_cast<float>(r) + 0.5f) / rings;  // 0 south .. 1 north
        float wave = std::sin(lat * look.bands * kPi + static_cast<float>(index));
        float ripple = std::sin(lat * look.bands * 3.1f * kPi + 1.3f * static_cast<float>(index));
        Color col = wave > 0.35f ? ca : (wave > -0.4f ? cb : cc);
        col = Mix(col, ripple > 0 ? Color::White() : Color::Black(), 0.06f * std::fabs(ripple));
        if (index == 0 && (r == 0 || r == rings - 1)) col = cc;  // polar caps at home
        b.SetColor(col);
        uint32_t first = b.vertexCount();
        for (int k = 0; k <= 1; ++k) {
            float phi = kPi * static_cast<float>(r + k) / rings;
            for (int s = 0; s <= segments; ++s) {
                float t = 2.f * kPi * static_cast<float>(s) / segments;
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
        b.LatheBands(
            {{r0, -h}, {r1, -h}, {r2, -h}, {r3, -h}, {r3, h}, {r2, h}, {r1, h}, {r0, h}, {r0, -h}},
            {inner, mid, outer, outer, outer, mid, inner, inner}, kRingSegments[detail], false, false);
        b.ResetTransform();
    }
    return b.Build();
}

}  // namespace render
