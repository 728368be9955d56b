#pragma once
// A light the renderer uses: directional (sun-like, along the object's forward axis) or point
// (at the object's position, fading out at range). Disabling the component switches it off.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    /// Reach of a point light in world units.
    float range = 10;
};

}  // namespace engine
