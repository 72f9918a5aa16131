// The autoplay bot in a window plays as it does headless: its finger takes the path a real one
// does, through the window's input poll, and the window's GL draws every frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/display_test.hpp"

namespace {

namespace fs = std::filesystem;

// The run's summary: the last line of its output that is a JSON object.
nlohmann::json summaryOf(const std::string& output) {
    std::size_t end = output.size();
    while (end > 0) {
        const std::size_t start = output.rfind('\n', end - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        if (output.compare(from, 1, "{") == 0)
            return nlohmann::json::parse(output.substr(from, end - from), nullptr, false);
        if (start == std::string::npos)
            break;
        end = start;
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

using AutoplayWindow = desktop::DisplayTest;

// On a fixed step the window draws every frame as fast as it can, and its game follows the
// frames alone, as the headless loop's does: the two runs of the level are the same run, frame
// for frame. Ten frames a game second keep the software GL's share of it to some 1600 frames.
TEST_F(AutoplayWindow, ScoresAsTheHeadlessRunDoes) {
    const fs::path picture = dir / "end.png";
    const auto fly = [&](bool headless) {
        std::vector<std::string> argv = {RUVU_BINARY, "--autoplay", "--ship", "2",       "--scene",
                                         "Level01",   "--fps",      "10",     "--store", ""};
        argv.back() = (dir / (headless ? "headless.db" : "window.db")).string();
        if (headless) {
            argv.emplace_back("--headless");
        } else {
            argv.insert(argv.end(), {"--fixed-step", "--screenshot", picture.string()});
        }
        // Two render threads keep Mesa's software GL from taking every core while other tests
        // run.
        std::map<std::string, std::string> e = env();
        e["LP_NUM_THREADS"] = "2";
        const desktop::Run r = desktop::run(argv, e, 120);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (!headless) {
            EXPECT_NE(r.output.find("Window "), std::string::npos) << r.output;
        }
        nlohmann::json summary = summaryOf(r.output);
        // The one figure of the wall clock.
        if (summary.is_object())
            summary.erase("longestFrameMs");
        return summary;
    };
    const nlohmann::json headless = fly(true);
    ASSERT_FALSE(headless.is_discarded());
    ASSERT_EQ(headless["outcome"], "victory");
    const nlohmann::json window = fly(false);
    ASSERT_FALSE(window.is_discarded());
    EXPECT_EQ(window, headless);
    // The end screen, drawn by the window's GL.
    const desktop::Picture end = desktop::Picture::load(picture.string());
    ASSERT_FALSE(end.empty());
    desktop::keep(picture);
    EXPECT_GT(end.distinctColours(), 100);
}

} // namespace
