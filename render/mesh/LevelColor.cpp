#include "render/mesh/LevelColor.h"

#include <array>
#include <cstdint>

#include "render/mesh/PartMeshes.h"

namespace render {

namespace {

// Hand-picked: neighbouring levels differ in hue, and the second half is deeper and richer
// than the first so that a high level looks precious beside a low one.
constexpr std::array<uint32_t, PartMeshes::kDrawnLevels> kRamp = {
    0xA7B1BA,  // 1 steel
    0x7ED957,  // 2 leaf green
    0x2EC4A6,  // 3 teal
    0x3AB4F2,  // 4 sky blue
    0x3D6FE0,  // 5 blue
    0x7A5CF0,  // 6 indigo
    0xB45CE8,  // 7 violet
    0xF06AC8,  // 8 orchid
    0xF2507E,  // 9 rose
    0xE84040,  // 10 red
    0xF5843A,  // 11 orange
    0xF7C230,  // 12 amber
    0xE4EB4B,  // 13 lemon
    0x0F8A5F,  // 14 emerald
    0x1B4F9C,  // 15 sapphire
    0x5B2A9E,  // 16 amethyst
    0xA0154A,  // 17 ruby
    0xB8602A,  // 18 copper
    0xD4A017,  // 19 gold
    0x00D5E6,  // 20 electric cyan
    0xFF4FB0,  // 21 neon pink
    0xF4F6FF,  // 22 platinum
    0xFFD84A,  // 23 sun
};

}  // namespace

engine::Color LevelColor(int level) {
    // A level past the ramp (content may define more levels than have a look) keeps the top colour.
    if (level < 1) level = 1;
    if (level > static_cast<int>(kRamp.size())) level = static_cast<int>(kRamp.size());
    uint32_t c = kRamp[static_cast<size_t>(level - 1)];
    return {static_cast<float>((c >> 16) & 0xFF) / 255.f,
            static_cast<float>((c >> 8) & 0xFF) / 255.f, static_cast<float>(c & 0xFF) / 255.f, 1.f};
}

}  // namespace render
