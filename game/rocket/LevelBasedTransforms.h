#pragma once
// Where a part sits on a desk slot at one level (desk parts grow and shift as they level up).
#include "engine/Math.h"

struct LevelBasedTransforms {
    engine::Vec3 localPosition{0, 0, 0};
    engine::Vec3 localEuler{0, 0, 0};
    engine::Vec3 localScale{1, 1, 1};
};
