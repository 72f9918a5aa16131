#include <gtest/gtest.h>

#include <chrono>

#include "platform/backend/headless/headless_loop.hpp"
#include "platform/core/world.hpp"

namespace {

// Busy for `ms` milliseconds of wall time in the frame numbered `slowFrame`.
struct SlowFrame : eng::Component {
    int frame = 0, slowFrame = 2;
    double ms = 25.0;
    void update() override {
        if (frame++ != slowFrame)
            return;
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

TEST(HeadlessLoop, ReportsItsSlowestFrameAndKeepsALongerOneAlreadyThere) {
    struct Case {
        double before;
        double atLeast;
        double below;
    };
    // From nothing the slow frame is the longest; a longer figure given in stays.
    for (const Case c : {Case{0.0, 25.0, 1000.0}, Case{5000.0, 5000.0, 5000.1}}) {
        eng::World world;
        world.createObject("slow").addComponent<SlowFrame>();
        double longest = c.before;
        EXPECT_EQ(eng::runHeadless(world, 5, 1.0 / 60.0, &longest), 5u);
        EXPECT_GE(longest, c.atLeast) << c.before;
        EXPECT_LT(longest, c.below) << c.before;
    }
}

} // namespace
