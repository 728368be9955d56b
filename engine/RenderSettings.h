#pragma once
// Scene-wide look the renderer reads: the sky material (its _Tint colour and _Rotation float
// turn and tint the sky), ambient light and fog. Process-wide, like the sky of the one scene
// on screen; Reset() puts the defaults back (tests, scene set-up).
#include <memory>

#include "engine/Material.h"
#include "engine/Math.h"

namespace engine {

class RenderSettings {
public:
    static inline std::shared_ptr<Material> skybox;
    static inline Color ambientLight{0.4f, 0.4f, 0.45f, 1};
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogDensity = 0.01f;

    /// Puts every setting back to its default.
    static void Reset() {
        skybox.reset();
        ambientLight = {0.4f, 0.4f, 0.45f, 1};
        fog = false;
        fogColor = {0.5f, 0.5f, 0.5f, 1};
        fogDensity = 0.01f;
    }
};

}  // namespace engine
