// The autoplay bot flies the same level at any headless frame rate (`--fps`).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ruvu_process.hpp"

namespace {

class AutoplayFrameRate : public RuvuStoreFixture {
protected:
    AutoplayFrameRate()
        : RuvuStoreFixture("ruvu-autoplay-fps-") {}

    // One headless Level01 run with ship 2, on a fresh store of its own.
    nlohmann::json fly(int fps) {
        const std::string runStore = (dir / ("fps" + std::to_string(fps) + ".db")).string();
        const RuvuRun r = runRuvu("--headless --autoplay --ship 2 --scene Level01 --fps " +
                                  std::to_string(fps) + " --store " + runStore);
        EXPECT_EQ(r.exitCode, 0) << fps << " fps";
        return nlohmann::json::parse(r.out, nullptr, false);
    }
};

TEST_F(AutoplayFrameRate, EveryFrameRateWinsWithTheSameKills) {
    const nlohmann::json reference = fly(60);
    ASSERT_FALSE(reference.is_discarded());
    ASSERT_EQ(reference["outcome"], "victory");
    const int referenceKills = reference["kills"].get<int>();
    ASSERT_GT(referenceKills, 0);
    for (const int fps : {30, 120, 144}) {
        const nlohmann::json run = fly(fps);
        ASSERT_FALSE(run.is_discarded()) << fps << " fps";
        EXPECT_EQ(run["outcome"], "victory") << fps << " fps";
        EXPECT_NEAR(run["kills"].get<int>(), referenceKills, 0.05 * referenceKills)
            << fps << " fps";
        // The frame step is 1/fps: the level's game time took that many frames (give or take
        // the frames before the ready panel went and after the end screen came).
        const double frames = run["frames"].get<double>();
        EXPECT_NEAR(frames / run["gameTime"].get<double>(), fps, 0.02 * fps) << fps << " fps";
    }
}

TEST_F(AutoplayFrameRate, TheFrameStepIsOneOverTheFrameRate) {
    // The main menu's game time runs freely: 45 frames at 30 fps are a second and a half.
    const RuvuRun r = runRuvu("--headless --scene MainMenu --frames 45 --fps 30 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_NEAR(summary["gameTime"].get<double>(), 1.5, 1e-6);
}

TEST_F(AutoplayFrameRate, FrameRatesOutsideOneToAThousandAreRefused) {
    for (const char* bad : {"0", "1001", "-60", "2.5", "sixty", ""}) {
        const RuvuRun r =
            runRuvu(std::string("--headless --fps '") + bad + "' --store " + store, true);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.out.find("usage: ruvu"), std::string::npos) << bad;
        EXPECT_NE(r.out.find("--fps"), std::string::npos) << bad;
    }
    for (const char* good : {"1", "1000"}) {
        const RuvuRun r =
            runRuvu(std::string("--headless --frames 2 --fps ") + good + " --store " + store);
        EXPECT_EQ(r.exitCode, 0) << good;
    }
}

} // namespace
