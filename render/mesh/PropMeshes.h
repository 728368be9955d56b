#pragma once
// Generators of the garage's and the sky's props and of plain primitives. Sizes are in metres;
// each function's comment says where its origin sits.
#include <memory>
#include <string>

#include "engine/Mesh.h"

namespace render {

class PropMeshes {
public:
    /// Booster/tank mounting bracket, 0.7 m across, origin at its base.
    static std::shared_ptr<engine::Mesh> Mount();
    /// Launch pad, 6.4 m across and 0.5 m high, origin at the centre of its base.
    static std::shared_ptr<engine::Mesh> LaunchPad();
    /// Elevator cage, 2.2 m square, 3.4 m high, origin at the centre of its floor.
    static std::shared_ptr<engine::Mesh> Elevator();
    /// A small crew member in a suit and helmet, 1.7 m tall, origin between the feet,
    /// facing -Z.
    static std::shared_ptr<engine::Mesh> Character();
    /// Workbench, 5.2 × 3.6 m top; origin at the centre of the top surface (legs below).
    static std::shared_ptr<engine::Mesh> Desk();
    /// Desk cell tray, 1 m square, origin at its base.
    static std::shared_ptr<engine::Mesh> DeskSlot();
    /// Sell tray with a coin emblem, 1 m square, origin at its base.
    static std::shared_ptr<engine::Mesh> SellSlot();
    /// Loot crate, 0.8 m, origin at its base.
    static std::shared_ptr<engine::Mesh> LootBox();
    /// VIP box with a gem on the lid, 0.8 m, origin at its base.
    static std::shared_ptr<engine::Mesh> VipBox();
    /// Five-pointed star, 1 m across in the XY plane, centred.
    static std::shared_ptr<engine::Mesh> Star();
    /// A sky collectable ("lootbox", "vipbox", "star"): the item inside a glowing halo facing
    /// -Z, centred; null for another kind.
    static std::shared_ptr<engine::Mesh> Collectable(const std::string& kind);
    /// Launch arrow: 1 m long pointing +Y from the origin, 0.4 m wide, flat in XY.
    static std::shared_ptr<engine::Mesh> Arrow();
    /// Gold coin, 0.5 m across, facing -Z, centred.
    static std::shared_ptr<engine::Mesh> Coin();
    /// Cut gem, 0.5 m across, centred.
    static std::shared_ptr<engine::Mesh> Diamond();
    /// Parachute: a 2.8 m canopy whose lines meet at the origin (the rocket's nose).
    static std::shared_ptr<engine::Mesh> Parachute();
    /// Primitives: cube (1 m), sphere (1 m across), cylinder and cone (1 m across, 1 m high),
    /// all centred; quad (1 m, XY plane, facing -Z); the magenta cube stands in for an unknown
    /// mesh.
    static std::shared_ptr<engine::Mesh> Primitive(const std::string& kind);
    static std::shared_ptr<engine::Mesh> MissingCube();
};

}  // namespace render
