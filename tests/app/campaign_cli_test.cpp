// The campaign bot through the ruvu binary: from the start-up scene, through the menu and the
// Loader, level after level.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/data_copy.hpp"
#include "support/ruvu_process.hpp"

namespace {

using nlohmann::json;

class Campaign : public RuvuStoreFixture {
protected:
    Campaign()
        : RuvuStoreFixture("ruvu-campaign-") {}

    // A copy of the shipped data whose level table `edit` changes.
    std::string dataWith(void (*edit)(json& levels)) {
        const std::filesystem::path data = dir / "data";
        ruvu_test::copyShippedData(data);
        json table = json::parse(ruvu_test::readText(data / "levels.json"));
        edit(table["levels"]);
        std::ofstream(data / "levels.json") << table.dump(1);
        return data.string();
    }

    json campaign(const std::string& more) {
        const RuvuRun r = runRuvu("--headless --autoplay --campaign --store " + store + more);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        return json::parse(r.out);
    }

    json stored() { return json::parse(runRuvu("--print-store --store " + store).out); }
};

TEST_F(Campaign, NeedsTheLevelBotAndStartsAtTheStartUpScene) {
    for (const char* args : {"--campaign", "--headless --campaign --frames 10",
                             "--headless --autoplay --campaign --scene Level01"}) {
        const RuvuRun r = runRuvu(std::string(args) + " --store " + store, true);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.out.find("--campaign"), std::string::npos) << r.out;
    }
}

// Level02 is the table's own row; a copy of Level01 stands in for it in a table without one.
TEST_F(Campaign, NewStorePlaysLevel01ThenLevel02ThroughTheMenu) {
    const std::string data = dataWith([](json& levels) {
        for (const json& row : levels)
            if (row["name"] == "Level02")
                return;
        json second = levels.at(0);
        second["name"] = "Level02";
        second["number"] = 2;
        second["nextLevel"] = "Level03";
        levels.insert(levels.begin() + 1, second);
    });
    // A level takes some 140 s; the menu, the Loader and the end screen a few more.
    const json summary = campaign(" --frames 24000 --data " + data);

    const json& levels = summary["levels"];
    ASSERT_GE(levels.size(), 2u) << summary;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(levels[i]["level"], i == 0 ? "Level01" : "Level02");
        EXPECT_EQ(levels[i]["difficulty"], "Normal");
        EXPECT_EQ(levels[i]["outcome"], "victory");
        EXPECT_GT(levels[i]["kills"].get<int>(), 0);
        EXPECT_GE(levels[i]["stars"].get<int>(), 1);
    }
    // A level's own track alone is some 50 MB of samples.
    EXPECT_GT(summary.value("peakRssMb", 0.0), 50.0) << summary;
    const json prefs = stored();
    EXPECT_EQ(prefs["Level02"]["value"], 1);
    EXPECT_EQ(prefs["Level03"]["value"], 1);
}

// With Level01 alone, the bot replays it a difficulty at a time, each earned by three stars on
// the one below, until nothing may earn a star.
TEST_F(Campaign, ReplaysForStarsUntilNothingIsLeft) {
    const std::string data =
        dataWith([](json& levels) { levels.erase(levels.begin() + 1, levels.end()); });
    const json summary = campaign(" --data " + data);

    EXPECT_EQ(summary["stoppedBy"], "campaign end");
    const json& levels = summary["levels"];
    ASSERT_FALSE(levels.empty());
    const std::array<std::string, 3> names = {"Normal", "Hard", "Insane"};
    int lastDifficulty = 0;
    std::array<int, 3> best{};
    for (const json& run : levels) {
        SCOPED_TRACE(run.dump());
        EXPECT_EQ(run["level"], "Level01");
        const auto d = static_cast<std::size_t>(
            std::find(names.begin(), names.end(), run["difficulty"].get<std::string>()) -
            names.begin());
        ASSERT_LT(d, 3u);
        EXPECT_GE(static_cast<int>(d), lastDifficulty) << "a replay goes up, never down";
        if (d > 0) {
            EXPECT_EQ(best[d - 1], 3) << "a difficulty is earned by three stars on the one below";
        }
        best[d] = std::max(best[d], run["stars"].get<int>());
        lastDifficulty = static_cast<int>(d);
    }
    // It stops once Insane has three stars, or when two runs in a row at the hardest
    // difficulty it reached earned no new star.
    const auto last = static_cast<std::size_t>(lastDifficulty);
    if (best[last] == 3) {
        EXPECT_EQ(names[last], "Insane") << "three stars earn the next difficulty";
    } else {
        ASSERT_GE(levels.size(), 2u);
        EXPECT_EQ(levels[levels.size() - 2]["difficulty"], names[last]);
    }
    EXPECT_EQ(stored()["Level02"]["value"], 1);
}

} // namespace
