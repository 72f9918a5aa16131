#pragma once
#include <gtest/gtest.h>

#include "platform/core/math.hpp"

// Each axis of `actual` within `tolerance` of `expected`.
inline void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
