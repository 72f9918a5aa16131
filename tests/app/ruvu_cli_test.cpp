/*
 * Runs the ruvu program through runRuvu and judges it by exit code and printed text. A refused
 * command line must exit with 2 and show the usage; a headless run or --print-store must exit with
 * 0 and print JSON, which the tests parse. Each run gets the fixture's store path with --store, so
 * one test can fill the store and have the next run read it back.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/sqlite/sqlite_store.hpp"
#include "support/ruvu_process.hpp"

namespace {

class RuvuCommandLine : public RuvuStoreFixture {
protected:
    RuvuCommandLine()
        : RuvuStoreFixture("ruvu-cli-") {}
};

TEST_F(RuvuCommandLine, BadCommandLinesGetTheUsageAndExitCodeTwo) {
    // Because --store is appended after args, a bare --frames, --scene, --replay or --record is
    // followed by another option, not by the end of the line, and must still be refused.
    for (const char* args :
         {"--bogus", "--frames", "--frames 0", "--frames ten", "--frames -3", "--seed x", "--scene",
          "--headless --scene Nowhere --frames 1", "--replay", "--replay r --autoplay",
          "--replay r --record s", "--record"}) {
        RuvuRun r = runRuvu(std::string(args) + " --store " + store, true);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.out.find("usage: ruvu"), std::string::npos) << args;
    }
}

TEST_F(RuvuCommandLine, HeadlessRunPrintsItsSummary) {
    // Long enough for the summary to name Level01; a run of 3 frames still names Loader.
    const int frames = kPastTheLoaderFrames;
    RuvuRun r = runRuvu("--headless --scene Level01 --frames " + std::to_string(frames) +
                        " --seed 7 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["scene"], "Level01");
    EXPECT_EQ(summary["frames"], frames);
    EXPECT_GT(summary["liveObjects"].get<int>(), 10);
    // Loading counts: never free.
    EXPECT_GT(summary["longestFrameMs"].get<double>(), 0.0);
    // The level holds on its ready panel, so game time stands still once it is up.
    RuvuRun later = runRuvu("--headless --scene Level01 --frames " + std::to_string(frames + 60) +
                            " --seed 7 --store " + store);
    ASSERT_EQ(later.exitCode, 0);
    EXPECT_DOUBLE_EQ(nlohmann::json::parse(later.out)["gameTime"].get<double>(),
                     summary["gameTime"].get<double>());
}

TEST_F(RuvuCommandLine, ALevelStartedByNameComesThroughTheLoader) {
    // The Loader decodes the track's first seconds a piece per frame, so no first frame
    // decodes them all.
    RuvuRun r = runRuvu("--headless --scene Level01 --frames 3 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "Loader");
}

TEST_F(RuvuCommandLine, StartUpSceneGoesToTheMainMenu) {
    // The menu's music is decoded behind the loading screen, a second of it a frame.
    RuvuRun r = runRuvu("--headless --frames 200 --store " + store);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "MainMenu");
}

TEST_F(RuvuCommandLine, PrintStoreShowsEveryKeyWithTypeAndValue) {
    RuvuRun empty = runRuvu("--print-store --store " + store);
    ASSERT_EQ(empty.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(empty.out), nlohmann::json::object());

    {
        // The inner block ends the life of prefs before the program opens the same file.
        auto prefs = eng::SqliteStore::open(store);
        prefs->setInt("_count", 340);
        prefs->setFloat("OptionVolume", 0.5f);
        prefs->setString("RecordedTime", "12-24-2026");
    }
    RuvuRun printed = runRuvu("--print-store --store " + store);
    ASSERT_EQ(printed.exitCode, 0);
    // Comparing parsed JSON leaves key order and spacing free. 0.5 is exact as a float, so it
    // survives the trip through text unchanged.
    EXPECT_EQ(nlohmann::json::parse(printed.out), nlohmann::json::parse(R"({
        "_count": {"type": "int", "value": 340},
        "OptionVolume": {"type": "float", "value": 0.5},
        "RecordedTime": {"type": "string", "value": "12-24-2026"}})"));
}

} // namespace
