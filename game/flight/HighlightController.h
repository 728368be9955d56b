#pragma once
// The glow objects of one rocket: the nose, the fuel tank and one per booster mount. The
// garage's highlight manager copies them from the rocket in use and lights the useful ones.
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

class HighlightController : public engine::Component {
public:
    engine::GameObject* rocketHead = nullptr;
    engine::GameObject* fuelTank = nullptr;
    /// One per booster mount, in mount order.
    std::vector<engine::GameObject*> boosters;
};
