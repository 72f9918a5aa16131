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

    // A copy of the shipped data whose level table and song table `edit` changes.
    std::string dataWith(void (*edit)(json& table, json& songs)) {
        const std::filesystem::path data = dir / "data";
        ruvu_test::copyShippedData(data);
        json table = json::parse(ruvu_test::readText(data / "levels.json"));
        json songs = json::parse(ruvu_test::readText(data / "songs.json"));
        edit(table, songs);
        std::ofstream(data / "levels.json") << table.dump(1);
        std::ofstream(data / "songs.json") << songs.dump(1);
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
    const std::string data = dataWith([](json& table, json&) {
        json& levels = table["levels"];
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
    // The process's real peak: the game's objects and the sound it holds are in it.
    EXPECT_GT(summary.value("peakRssMb", 0.0), 20.0) << summary;
    const json prefs = stored();
    EXPECT_EQ(prefs["Level02"]["value"], 1);
    EXPECT_EQ(prefs["Level03"]["value"], 1);
}

// The whole shipped campaign from a new store: every level won on Normal, every song open, and
// the bot stops by itself. Some 160,000 frames, a few seconds here.
TEST_F(Campaign, ANewStoreWinsEveryLevelOnNormalAndStops) {
    const json summary = campaign("");
    EXPECT_EQ(summary["stoppedBy"], "campaign") << summary.dump();
    const json tableFile = json::parse(
        ruvu_test::readText(std::filesystem::path(RUVU_SOURCE_DIR) / "data/levels.json"));
    std::vector<std::string> levels;
    for (const json& chapter : tableFile["campaign"]["chapters"]) {
        for (const json& level : chapter["levels"])
            levels.push_back(level);
        levels.push_back(chapter["finale"]);
    }
    EXPECT_EQ(summary["won"], json(levels));
    EXPECT_EQ(summary["songsOpen"].size(), 10u);
    EXPECT_GT(summary["frames"].get<int>(), 0);
    for (const json& run : summary["levels"])
        EXPECT_EQ(run["difficulty"], "Normal") << run.dump();

    const json prefs = stored();
    EXPECT_EQ(prefs["Level21"]["value"], 1);
    for (const std::string& level : levels)
        EXPECT_EQ(prefs[level]["value"], 1) << level;
}

// A chapter changed in the data alone: Level09, a new row flying Level01's timeline, after
// Level01 in a one-chapter campaign. The check follows the new shape and the bot plays it.
TEST_F(Campaign, AChapterChangedInTheDataIsCheckedAndPlayed) {
    const std::string data = dataWith([](json& table, json& songs) {
        json first = table["levels"][0];
        json added = first;
        added["name"] = "Level09";
        added["number"] = 9;
        added.erase("nextLevel");
        first["nextLevel"] = "Level09";
        table["levels"] = json::array({first, added});
        table["campaign"]["chapters"] =
            json::array({{{"title", {{"en", "Chapter 1"}, {"fr", "Chapitre 1"}}},
                          {"levels", {"Level01", "Level09"}}}});
        for (json& song : songs["songs"])
            if (song["unlockedBy"] != "")
                song["unlockedBy"] = "Level09";
    });
    // The other chapters' briefings go with their levels.
    const std::filesystem::path dialogs = std::filesystem::path(data) / "dialogs.json";
    json briefings = json::parse(ruvu_test::readText(dialogs));
    briefings["dialogs"].erase(
        std::remove_if(briefings["dialogs"].begin(), briefings["dialogs"].end(),
                       [](const json& d) { return d["level"] != "Level01"; }),
        briefings["dialogs"].end());
    std::ofstream(dialogs) << briefings.dump(1);
    const RuvuRun check = runRuvu("--check-data " + data);
    EXPECT_EQ(check.exitCode, 0) << check.out;

    const json summary = campaign(" --data " + data);
    EXPECT_EQ(summary["stoppedBy"], "campaign") << summary.dump();
    EXPECT_EQ(summary["won"], json({"Level01", "Level09"}));
    EXPECT_EQ(summary["songsOpen"].size(), 10u);

    // Without Level01's unlock nothing reaches the new level.
    std::string text = ruvu_test::readText(std::filesystem::path(data) / "levels.json");
    const std::string from = "\"nextLevel\": \"Level09\"";
    text.replace(text.find(from), from.size(), "\"nextLevel\": \"\"");
    std::ofstream(std::filesystem::path(data) / "levels.json") << text;
    const RuvuRun broken = runRuvu("--check-data " + data);
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find("Level09 can never be chosen from a new store: it is unlocked by "
                              "\"Level09\", which no level's win writes"),
              std::string::npos)
        << broken.out;
}

// A level the bot loses twice in a row on Normal stops the campaign, named.
TEST_F(Campaign, ALevelItCannotWinStopsItAndIsNamed) {
    const std::string data = dataWith([](json& table, json&) {
        table["levels"][0]["quotas"]["Normal"] = json::array({99999, 99999, 99999});
    });
    const RuvuRun r =
        runRuvu("--headless --autoplay --campaign --store " + store + " --data " + data, true);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Campaign: cannot win Level01 on Normal: lost 2 runs in a row."),
              std::string::npos)
        << r.out;
    const json summary = json::parse(r.out.substr(r.out.rfind("\n{") + 1));
    EXPECT_EQ(summary["stoppedBy"], "cannot win");
    EXPECT_EQ(summary["cannotWin"], "Level01");
    EXPECT_EQ(summary["levels"].size(), 2u);
    EXPECT_EQ(summary["won"], json::array());
}

} // namespace
