#pragma once
// Every mesh of the game by id, generated on first use and cached for the process.
//
// Ids: "booster/<level>", "fueltank/<level>", "heatshield/<level>" (levels 1..999; a level above
// PartMeshes::kDrawnLevels is drawn as that top drawn level, logged once), "rocket/<0..7>" (and its
// all-white twin "rocketwhite/<0..7>"),
// "planet/<n>" (0..15 drawn, a higher n up to 999 drawn as PlanetMeshes::LookFor(n), logged
// once), "collectable/<lootbox|vipbox|star>", and "mount", "launchpad", "elevator",
// "character", "desk", "deskslot", "sellslot", "lootbox", "vipbox", "star", "arrow", "coin",
// "diamond", "parachute", "cube", "sphere", "cylinder", "cone", "quad". The part data's names
// "booster_<n>", "fuel_tank_<n>" and "heat_shield_<n>" are accepted for the same meshes.
// The look lives in the vertex colours, so a material with a white base colour shows it as
// designed (a coloured one tints it).
#include <memory>
#include <string>
#include <vector>

#include "engine/Mesh.h"

namespace render {

class MeshLibrary {
public:
    /// The mesh for an id; an unknown id is logged once and gives a small magenta cube.
    static std::shared_ptr<engine::Mesh> Get(const std::string& id);
    /// Whether an id (or an accepted alias) names a mesh.
    static bool Has(const std::string& id);
    /// Every canonical id, parts first in level order up to the top drawn level (for the icon
    /// atlas and tests).
    static const std::vector<std::string>& Ids();
    /// Drops every cached mesh (holders keep theirs).
    static void Clear();
};

}  // namespace render
