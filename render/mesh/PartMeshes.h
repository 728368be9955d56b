#pragma once
// Generators of the rocket's parts and bodies. Every part stands on its origin (bottom centre,
// +Y up) and grows with its level in size and in detail (fins, rings, nozzles, tips), painted
// in the level's colour (LevelColor).
#include <memory>

#include "engine/Mesh.h"

namespace render {

class PartMeshes {
public:
    /// Vertex colour that marks the fuel column of every fuel tank (the vertices the "Fill"
    /// blend shape moves); nothing else in a tank has this colour.
    static constexpr engine::Color kFuelColumnColor{0.22f, 1.f, 0.42f, 1.f};
    /// Name of the fuel tank's blend shape: weight 0 = empty column, 100 = full.
    static constexpr const char* kFillShape = "Fill";
    /// The part levels with a look of their own (1..kDrawnLevels). Content may define more
    /// levels: a part above them is drawn as the top drawn level (see MeshLibrary).
    static constexpr int kDrawnLevels = 23;

    /// Booster of a level (clamped to 1..kDrawnLevels): ~0.6 m wide, 1.5 m tall at level 1 to
    /// 2.5 m at the top drawn level.
    static std::shared_ptr<engine::Mesh> Booster(int level);
    /// Fuel tank of a level with gauge windows front and back holding the fuel column.
    static std::shared_ptr<engine::Mesh> FuelTank(int level);
    /// Heat shield (nose cone) of a level; its base (1.2 m across) fits the rocket body's top.
    static std::shared_ptr<engine::Mesh> HeatShield(int level);
    /// Rocket body `index` (0..7): ~1.2 m wide, 6 m tall, each with its own silhouette.
    static std::shared_ptr<engine::Mesh> Rocket(int index);
};

}  // namespace render
