// The autoplay bot in a window plays as it does headless: its finger takes the path a real one
// does, through the window's input poll.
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

TEST_F(AutoplayWindow, ScoresAsTheHeadlessRunDoes) {
    const auto fly = [this](bool headless) {
        std::vector<std::string> argv = {RUVU_BINARY, "--autoplay", "--ship",  "2",
                                         "--scene",   "Level01",    "--store", ""};
        argv.back() = (dir / (headless ? "headless.db" : "window.db")).string();
        if (headless)
            argv.emplace_back("--headless");
        // The level plays in real time in the window: about 130 s. Two render threads keep
        // Mesa's software GL from taking every core while other tests run.
        std::map<std::string, std::string> e = env();
        e["LP_NUM_THREADS"] = "2";
        const desktop::Run r = desktop::run(argv, e, 400);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (!headless) {
            EXPECT_NE(r.output.find("Window "), std::string::npos) << r.output;
        }
        return summaryOf(r.output);
    };
    const nlohmann::json headless = fly(true);
    ASSERT_FALSE(headless.is_discarded());
    ASSERT_EQ(headless["outcome"], "victory");
    const nlohmann::json window = fly(false);
    ASSERT_FALSE(window.is_discarded());
    EXPECT_EQ(window["outcome"], "victory");
    const int kills = headless["kills"].get<int>();
    EXPECT_NEAR(window["kills"].get<int>(), kills, 0.05 * kills);
}

} // namespace
