#pragma once
// A planet's sky: the material that becomes the scene's sky, its resting tint, the tint the
// landing fade reaches (its alpha is used for the whole fade) and the name of the float
// property that turns it.
#include <memory>
#include <string>

#include "engine/Material.h"
#include "engine/Math.h"

struct CustomSkybox {
    std::shared_ptr<engine::Material> sky;
    engine::Color myTintColor{0.35f, 0.62f, 1.f, 1.f};
    engine::Color nextTintColor{0.08f, 0.1f, 0.2f, 1.f};
    std::string rotationHash = engine::Material::kRotation;
};
