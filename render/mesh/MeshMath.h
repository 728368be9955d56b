#pragma once

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Math.h"

// Small helpers the procedural mesh builders share.
namespace render::meshmath {

inline constexpr float kPi = 3.14159265f;

// The matrix that moves a mesh part by v.
inline engine::Mat4 Translate(const engine::Vec3& v) {
    return glm::translate(engine::Mat4(1.f), v);
}

}  // namespace render::meshmath
