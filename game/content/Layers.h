#pragma once
// The scene's layer names and the masks the ray casts use, in one place. Register() names the
// layers in the runtime's project setting; it may be called any number of times.
#include "engine/LayerMask.h"

class Layers {
public:
    Layers() = delete;

    static constexpr int Desk = 8;     // desk slots and their parts
    static constexpr int Rocket = 9;   // rocket mounts and their parts
    static constexpr int Sell = 10;    // the sell slot
    static constexpr int Ground = 11;  // the launch pad and the ground

    /// Names the game's layers ("Desk", "Rocket", "Sell", "Ground").
    static void Register() {
        engine::LayerMask::SetLayerName(Desk, "Desk");
        engine::LayerMask::SetLayerName(Rocket, "Rocket");
        engine::LayerMask::SetLayerName(Sell, "Sell");
        engine::LayerMask::SetLayerName(Ground, "Ground");
    }

    /// A mask of one layer.
    static constexpr int Mask(int layer) { return 1 << layer; }
    /// What a dragged part can be dropped on: desk slots, rocket mounts and the sell slot.
    static constexpr int DropTargets() { return Mask(Desk) | Mask(Rocket) | Mask(Sell); }
};
