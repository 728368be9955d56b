#pragma once
// Keeps its scene object alive across scene loads.
#include "engine/Engine.h"

namespace Orrinth::Scripts {

class DontDestroy : public engine::Component {
public:
    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};

}  // namespace Orrinth::Scripts
