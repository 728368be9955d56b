#pragma once
// Initialises the root screens: every child of uiRoot carries a RootUIBase.
#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace Orrinth::Scripts::Managers {

class UIManager : public engine::Component {
public:
    engine::Transform* uiRoot = nullptr;

    void Awake() override { InitializeEvents(); }
    /// Calls Initialize on the screen of each child of uiRoot, in child order.
    void InitializeEvents();
};

}  // namespace Orrinth::Scripts::Managers
