#pragma once
// The vector comparison that the engine tests share.
#include <gtest/gtest.h>

#include "engine/Math.h"

/// Expects every coordinate of `a` within `eps` of `b`'s.
inline void ExpectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
