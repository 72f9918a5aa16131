// The peak memory the process reports: in megabytes, and it follows what the process touches.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/core/memory_use.hpp"

namespace {

TEST(PeakMemory, GrowsByTheMegabytesTouchedAndNeverFalls) {
    const double before = eng::peakRssMegabytes();
    EXPECT_GT(before, 1.0) << "a running test program holds more than a megabyte";
    if (before > 1024.0)
        GTEST_SKIP() << "tests before this one peaked at " << before << " MB in this process";
    // Well above the peak so far, so it must be raised by about this much.
    const auto megabytes = static_cast<std::size_t>(before) + 64;
    {
        auto block = std::make_unique<char[]>(megabytes << 20);
        std::memset(block.get(), 1, megabytes << 20);
        EXPECT_GT(eng::peakRssMegabytes(), static_cast<double>(megabytes));
    }
    const double after = eng::peakRssMegabytes();
    EXPECT_GT(after, static_cast<double>(megabytes)) << "the block is gone, its peak is not";
    EXPECT_LT(after, 2.0 * static_cast<double>(megabytes) + 64.0) << "megabytes, not kilobytes";
}

} // namespace
