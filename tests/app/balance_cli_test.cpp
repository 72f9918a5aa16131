/*
 * Runs the real program with its balance command on a tiny campaign and checks what it prints and
 * writes. The fixture supplies a working directory; the data is prepared there first, then one
 * process plays all the runs, and its JSON summary, Markdown report and SVG chart are searched for
 * values that follow from the small numbers chosen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/data_copy.hpp"
#include "support/ruvu_process.hpp"

namespace {

class BalanceCommand : public RuvuStoreFixture {
protected:
    BalanceCommand()
        : RuvuStoreFixture("ruvu-balance-") {}

    // Two short levels of two scouts each, a scout paying 234 stones of 1.
    void writeTinyCampaign(const std::filesystem::path& data) {
        // The full data set must be copied first, because the writes below replace single files in
        // it. Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the program starts.
        ruvu_test::copyShippedData(data);
        std::ofstream(data / "levels.json") << R"({"levels": [
  {"name": "Level01", "chapter": 0, "number": 1, "tracks": {"level": "Level01"},
   "waveFile": "waves/Tiny.json", "nextLevel": "Level02",
   "quotas": {"Normal": [1, 2, 2], "Hard": [1, 2, 2], "Insane": [1, 2, 2]}},
  {"name": "Level02", "chapter": 0, "number": 2, "tracks": {"level": "Level01"},
   "waveFile": "waves/Tiny.json", "nextLevel": "Level03",
   "quotas": {"Normal": [1, 2, 30], "Hard": [1, 2, 2], "Insane": [1, 2, 2]}}]})";
        std::ofstream(data / "waves" / "Tiny.json") << R"({"wave": [
  {"enemyToSpawn": "DidaScout", "spawnPointIndex": 2, "timeOfSpawn": 1.0, "isBoss": false,
   "isNormalEnemy": true, "isHardEnemy": false, "isInsaneEnemy": false},
  {"enemyToSpawn": "DidaScout", "spawnPointIndex": 4, "timeOfSpawn": 1.0, "isBoss": false,
   "isNormalEnemy": true, "isHardEnemy": false, "isInsaneEnemy": false}]})";
        auto enemies = nlohmann::json::parse(ruvu_test::readText(data / "enemies.json"));
        // Two scouts pay 2 x 234 = 468 stones, just enough for one upgrade at 466, with 2 left
        // over.
        enemies["enemies"]["DidaScout"]["health"]["stones"] = 234;
        std::ofstream(data / "enemies.json") << enemies.dump();
    }
};

TEST_F(BalanceCommand, PlaysEveryRunAndWritesTheReport) {
    const auto data = dir / "data";
    const auto out = dir / "report";
    writeTinyCampaign(data);
    RuvuRun r = runRuvu("--balance " + out.string() + " --seeds 1 --data " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto summary = nlohmann::json::parse(r.out);
    EXPECT_EQ(summary["levels"], 2);
    EXPECT_EQ(summary["unfinished"], 0);

    const std::string md = ruvu_test::readText(out / "balance.md");
    // 2 levels x 3 difficulties x 5 ships, and Level02 at level 1 for 5 ships.
    EXPECT_NE(md.find("35 headless runs"), std::string::npos);
    // Counts lines that begin with a level name. Level01 on Normal is played at level 1 anyway, so
    // its five runs appear in both run tables: 40 rows for 35 runs.
    std::size_t rows = 0;
    for (std::size_t at = md.find("\n| Level0"); at != std::string::npos;
         at = md.find("\n| Level0", at + 1))
        ++rows;
    // The runs (30 upgraded, 10 at level 1), and two rows each of levels and suggested quotas.
    EXPECT_EQ(rows, 30u + 10u + 2u + 2u);
    // Level01's 468 stones bought the damage's second level before Level02.
    EXPECT_NE(md.find("| Level02 | Normal | 2 Chariot of the Gods | 1/1/2/1 | 1 of 1 | 2 |"),
              std::string::npos);
    EXPECT_NE(md.find("| 2 Chariot of the Gods | Level01 | 0 | 1/1/1/1 | 468 | damage 2 |"),
              std::string::npos);
    EXPECT_NE(md.find("**met**: Every chapter-1 level"), std::string::npos);
    // Two scouts give at most 2 kills. That reaches Level01's third quota of 2 but not Level02's
    // 30, so Hard stays closed only after Level02.
    EXPECT_NE(md.find("Level02: Hard not opened by 0 Hills Shatterer"), std::string::npos);
    EXPECT_EQ(md.find("Level01: Hard not opened"), std::string::npos);

    const std::string svg = ruvu_test::readText(out / "balance.svg");
    EXPECT_NE(svg.find("<title>Level02 Normal: 5 of 5 won</title>"), std::string::npos);
}

} // namespace
