#pragma once
// Calls the garage's parts and slots make into services that join the game later: audio, the
// blueprint multipliers and the money pop-up. Until a service sets its link each call does
// nothing (or gives the neutral value), so slots and parts work on their own in a bare scene.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "game/rocket/RocketPartType.h"

class GarageLinks {
public:
    GarageLinks() = delete;

    /// Plays a named cue (volume, pitch, loop).
    static std::function<void(const std::string&, float, float, bool)> playSound;
    /// The blueprint capacity multiplier of a part kind; unset: 1.
    static std::function<float(RocketPartType)> powerMultiplier;
    /// Shows the money pop-up with `price` at a screen position.
    static std::function<void(const engine::Vec3& screenPos, long long price)> showSellPopup;

    /// The links' values with their fallbacks.
    static float PowerMultiplier(RocketPartType kind);
    static void PlaySound(const std::string& cue);
    /// Clears every link (tests and scene unloads).
    static void Reset();
};
