// With fewer flashes asked for, a busy stretch of play stays within the common limit on flashing
// light: measured on every frame the window draws, no tile of the picture brightens by a tenth
// of white (relative luminance) from one frame to the next, and none changes that much, up and
// down, more than three times a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/display_test.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/backend/sqlite/sqlite_store.hpp"

namespace {

namespace fs = std::filesystem;

// A change of a tenth of white's luminance is a flash's half; three flashes a second at most.
constexpr float kLimit = 0.1f;
constexpr int kFlashesPerSecond = 3;
constexpr int kFps = 60;

// The frames at which `b` changed by kLimit or more since its last turn, each the other way
// from the one before: two of them make a flash.
std::vector<int> turns(const std::vector<float>& b) {
    std::vector<int> out;
    float low = b.empty() ? 0.0f : b[0], high = low;
    int way = 0; // +1 after a rise, -1 after a fall
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float v = b[static_cast<std::size_t>(i)];
        low = std::min(low, v);
        high = std::max(high, v);
        if (way <= 0 && v - low >= kLimit) {
            out.push_back(i);
            way = 1;
            high = v;
        } else if (way >= 0 && high - v >= kLimit) {
            out.push_back(i);
            way = -1;
            low = v;
        }
    }
    return out;
}

using DesktopFlashes = desktop::DisplayTest;

// Level16 on Insane from the Loader on: the bot's kills, power-up walls and hits, its first
// explosions the brightest moment of the level without the option.
TEST_F(DesktopFlashes, AReducedFlashRunStaysUnderTheLimit) {
    const fs::path store = dir / "calm.db";
    eng::SqliteStore::open(store)->setInt("ReduceFlashes", 1);
    const fs::path log = dir / "brightness.txt";
    std::map<std::string, std::string> e = env();
    e["LP_NUM_THREADS"] = "2";
    const desktop::Run r =
        desktop::run({RUVU_BINARY, "--autoplay", "--scene", "Level16", "--difficulty", "2",
                      "--seed", "3", "--fixed-step", "--frames", "1100", "--store", store.string(),
                      "--frame-brightness", log.string()},
                     e, 240);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // A line a frame: the picture's brightness, then its tiles'.
    std::vector<std::vector<float>> series;
    std::ifstream in(log);
    int frames = 0;
    for (std::string line; std::getline(in, line); ++frames) {
        std::istringstream words(line);
        float v = 0;
        for (std::size_t i = 0; words >> v; ++i) {
            if (series.size() <= i)
                series.emplace_back();
            series[i].push_back(v);
        }
    }
    ASSERT_EQ(frames, 1100);
    ASSERT_EQ(series.size(), 1u + eng::kBrightnessColumns * eng::kBrightnessRows);
    for (std::size_t s = 0; s < series.size(); ++s) {
        const std::vector<float>& b = series[s];
        ASSERT_EQ(b.size(), 1100u) << s;
        for (std::size_t i = 1; i < b.size(); ++i)
            EXPECT_LT(b[i] - b[i - 1], kLimit) << "tile " << s << " (0: all), frame " << i;
        const std::vector<int> t = turns(b);
        for (std::size_t i = 0; i + 2 * kFlashesPerSecond < t.size(); ++i)
            EXPECT_GE(t[i + 2 * kFlashesPerSecond] - t[i], kFps)
                << "tile " << s << ": more than " << kFlashesPerSecond
                << " flashes in the second from frame " << t[i];
    }
}

} // namespace
