/*
 * Checks the random generator through its ranges, its seeding and its points inside unit shapes.
 * Fixed seeds make most of these tests repeat exactly; the clock seeds are the exception. Integer
 * ranges leave out their upper end, while float ranges may return both ends, and the tests hold
 * the two kinds to these different rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "platform/core/random.hpp"

namespace {

struct IntRangeCase {
    int low;
    int high;
    // GoogleTest finds this overload by the argument's type and uses it to show the parameter in
    // readable form.
    friend void PrintTo(const IntRangeCase& c, std::ostream* os) {
        *os << "[" << c.low << ", " << c.high << ")";
    }
};

class CoreRandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(CoreRandomIntRange, CoversTheRangeButNeverItsUpperEnd) {
    const auto [low, high] = GetParam();
    eng::Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(low, high);
        ASSERT_GE(v, low);
        ASSERT_LT(v, high);
        seen.insert(v);
    }
    // Widened first, because INT_MAX - INT_MIN does not fit in an int. Coverage is checked up to
    // 16 values, where 2000 draws leave practically no chance of missing one; {10, 26} sits right
    // on that limit.
    if (static_cast<long long>(high) - low <= 16) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(high - low)); // every value comes up
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, CoreRandomIntRange,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2},
                                           IntRangeCase{-3, 4}, IntRangeCase{10, 26},
                                           IntRangeCase{INT_MIN, INT_MAX},
                                           IntRangeCase{INT_MAX - 2, INT_MAX},
                                           IntRangeCase{INT_MIN, INT_MIN + 3}));

TEST(CoreRandom, AnEmptyIntRangeGivesItsLowerEnd) {
    eng::Random random;
    EXPECT_EQ(random.range(4, 4), 4);
    // Reversed ends are not swapped: the first argument comes back, 5 and not 3.
    EXPECT_EQ(random.range(5, 3), 5);
    EXPECT_EQ(random.range(-1, -7), -1);
}

TEST(CoreRandom, FloatRangeStaysWithinBothEnds) {
    eng::Random random(9);
    // Unlike the integer ranges, {5, 3} counts as a range with its ends reversed, hence the min
    // and max below. Uneven ends such as 0.0959 and 1.1058 can make a scaled draw round past its
    // end.
    const float bounds[][2] = {{0.0959f, 1.1058f}, {-0.7f, 0.1f},  {1.1f, 2.3f},
                               {5.0f, 3.0f},       {-1e6f, 1e-3f}, {2.5f, 2.5f}};
    for (const auto& b : bounds)
        for (int i = 0; i < 5000; ++i) {
            const float v = random.range(b[0], b[1]);
            ASSERT_GE(v, std::min(b[0], b[1]));
            ASSERT_LE(v, std::max(b[0], b[1]));
        }
}

// Seeds found once by search: the draw after `skip` draws is the generator's top (or bottom)
// value, so the range must land exactly on its end, not next to it.
TEST(CoreRandom, FloatRangeReachesBothEndsExactly) {
    struct Extreme {
        std::uint64_t seed;
        int skip;
        float value;
    };
    for (const Extreme e : {Extreme{165, 99276, 1.0f}, Extreme{240, 123601, 0.0f}}) {
        // Two generators with one seed move in step, so the probe shows the very draw that random
        // is about to turn into a range value.
        eng::Random probe(e.seed);
        eng::Random random(e.seed);
        for (int i = 0; i < e.skip; ++i) {
            probe.next();
            random.next();
        }
        ASSERT_EQ(probe.value(), e.value) << "the generator changed; search the seeds again";
        const float low = 0.0959f;
        const float high = 1.1058f;
        EXPECT_EQ(random.range(low, high), e.value == 1.0f ? high : low);
    }
}

TEST(CoreRandom, TheSameSeedReplaysTheSameRun) {
    auto draw = [](eng::Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 32; ++i) {
            // Whole numbers below 1000 convert to float exactly, so equal lists mean equal draws.
            out.push_back(static_cast<float>(r.range(0, 1000)));
            out.push_back(r.range(-5.0f, 5.0f));
        }
        return out;
    };
    eng::Random a(77);
    eng::Random b(77);
    eng::Random other(78);
    const std::vector<float> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(other));
    // The generator has already made 64 draws; reseeding must leave no trace of them.
    a.reseed(77);
    EXPECT_EQ(first, draw(a));
}

// A player's launches differ: the first draws of clock-seeded generators (the loading
// screen's first hint is one) do not repeat from launch to launch.
TEST(CoreRandom, ClockSeedsDifferFromLaunchToLaunch) {
    std::set<int> firstHints;
    for (int launch = 0; launch < 16; ++launch) {
        eng::Random r(eng::seedFromClock());
        firstHints.insert(r.range(0, 1000));
    }
    // Not all 16 have to differ: among 1000 values a chance repeat turns up in roughly one run out
    // of nine.
    EXPECT_GT(firstHints.size(), 8u);
}

TEST(CoreRandom, PointsInsideTheUnitShapes) {
    eng::Random random(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(random.insideUnitSphere().sqrMagnitude(), 1.0f);
        const eng::Vec2 p = random.insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
}

} // namespace
