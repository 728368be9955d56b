#pragma once
// Planets: unit-radius spheres (the planet's scale is its radius in metres) with latitude bands
// of colour, a few with a flat orbit ring.
#include <memory>

#include "engine/Mesh.h"

namespace render {

class PlanetMeshes {
public:
    /// Number of distinct planet looks.
    static constexpr int kCount = 16;
    /// The look drawn for planet `index`: itself within 0..kCount-1; past them the looks after
    /// home come round again (kCount → 1, kCount + 1 → 2, ...), so content may list more
    /// planets than there are looks; below 0, home.
    static constexpr int LookFor(int index) {
        return index < 0 ? 0 : index < kCount ? index : 1 + (index - 1) % (kCount - 1);
    }
    /// Planet look `index` (0 = home); indices outside 0..15 wrap round.
    static std::shared_ptr<engine::Mesh> Planet(int index) { return Planet(index, 0); }
    /// The same look with fewer points around (detail 0 full, 1 half, 2 a quarter): the same
    /// bands, for a planet that covers few pixels.
    static std::shared_ptr<engine::Mesh> Planet(int index, int detail);
    /// Number of details Planet(index, detail) makes.
    static constexpr int kDetails = 3;
    /// Whether look `index` carries an orbit ring.
    static bool HasRing(int index);
    /// Whether look `index` is a cratered solid world (no cloud bands).
    static bool IsRocky(int index);
};

}  // namespace render
