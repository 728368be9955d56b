#pragma once
// The glow objects of one rocket: the nose, the fuel tank and one per booster mount. The
// garage's highlight manager copies them from the rocket in use and lights the useful ones.
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}
class ModuleHighlight;

class HighlightController : public engine::Component {
public:
    /// The glow objects as the rocket template places them.
    engine::GameObject* rocketHead = nullptr;
    engine::GameObject* fuelTank = nullptr;
    /// One per booster mount, in mount order.
    std::vector<engine::GameObject*> boosters;

    /// The heat shield's glow (null when the rocket has none).
    ModuleHighlight* RocketHead();
    /// The fuel tank's glow (null when the rocket has none).
    ModuleHighlight* FuelTank();
    /// The booster glows, in mount order.
    std::vector<ModuleHighlight*> Boosters();

    /// The glow component of a glow object, added on first use with the part of its mount.
    static ModuleHighlight* Resolve(engine::GameObject* glow);
};
