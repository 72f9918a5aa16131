// The level table: rows over shared defaults, its faults, the scenes it registers, and a level
// built and played from a row that only this test knows.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "content/data/data_files.hpp"
#include "content/levels/level_scene.hpp"
#include "content/levels/level_table.hpp"
#include "content/levels/level_waves.hpp"
#include "enemies/spawn_enemy.hpp"
#include "enemies/wave_file.hpp"
#include "flow_fixture.hpp"
#include "outcome/objective_manager.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/widgets.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/store_keys.hpp"
#include "support/temp_folder.hpp"

namespace {

using content::levels::LevelTable;
using content::levels::readLevelTable;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kDefaults = R"({
  "tracks": {"boss": "Boss", "victory": "Victory"},
  "vDuration": 2.5,
  "spawnPoints": [[-2, 0, 10], [0, 0, 10], [2, 0, 10]],
  "destinations": {"DestinationL": [-3, 0, 5], "DestinationR": [3, 0, 5]},
  "escapeBoundary": {"center": [0, 0, 0], "size": [20, 10, 40]},
  "difficulty": {"dModH_MaxHealth": 1.5, "dModI_MaxHealth": 2.0}
})";

TEST(LevelTable, TheShippedTableReadsCleanAndStartsWithTheFirstLevel) {
    eng::data::Problems problems;
    const LevelTable table = readLevelTable(problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    ASSERT_FALSE(table.rows.empty());
    const auto& first = table.rows.front();
    EXPECT_EQ(first.name, "Level01");
    EXPECT_EQ(first.tracks.level, "Level01");
    EXPECT_EQ(first.nextLevel, "Level02");
    EXPECT_FALSE(first.spawnPoints.empty());
    for (const auto& row : table.rows) {
        // The name is the two numbers joined without padding: chapter 0 and number 1 give
        // "Level01".
        EXPECT_EQ(row.name, "Level" + std::to_string(row.chapter) + std::to_string(row.number));
        // Index 0 is the one-star quota, checked for each difficulty of the row.
        for (const auto& quotas : row.quotas)
            EXPECT_GT(quotas[0], 0) << row.name;
    }
}

// Mixes keys the row sets with keys it leaves out, to show how far a row's value replaces the
// default: a list is replaced whole, while the difficulty figures are merged one by one.
TEST(LevelTable, ARowTakesTheDefaultsItLeavesOut) {
    eng::data::Problems problems;
    const LevelTable table = readLevelTable(R"({"levels": [
        {"name": "Level12", "chapter": 1, "number": 2, "timeline": "timelines/Level12.json",
         "quotas": {"Normal": [1, 2, 3], "Hard": [2, 3, 4], "Insane": [3, 4, 5]},
         "spawnPoints": [[1, 2, 3]], "difficulty": {"dModI_MaxHealth": 3.0},
         "paths": {"Loop": [[0, 0, 9], {"at": [1, 0, 8], "children": [[2, 0, 7]]}]}}
    ]})",
                                            kDefaults, problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    ASSERT_EQ(table.rows.size(), 1u);
    const auto& row = table.rows[0];
    EXPECT_EQ(row.tracks.level, "Level12"); // the level's own name when the row names none
    EXPECT_EQ(row.tracks.boss, "Boss");
    EXPECT_EQ(row.vDuration, 2.5f);
    // The row's single point replaces the three default ones; the lists are not joined.
    ASSERT_EQ(row.spawnPoints.size(), 1u);
    EXPECT_EQ(row.spawnPoints[0].z, 3.0f);
    EXPECT_EQ(row.destinationR.x, 3.0f);
    // Three sources meet here. dModH_MaxHealth comes from the defaults (1.5), dModI_MaxHealth from
    // the row (3.0 over the default 2.0), and dModH_Speed, which neither text gives, stays at 1.
    EXPECT_EQ(row.multipliers.dModH_MaxHealth, 1.5f);
    EXPECT_EQ(row.multipliers.dModI_MaxHealth, 3.0f);
    EXPECT_EQ(row.multipliers.dModH_Speed, 1.0f);
    ASSERT_EQ(row.paths.size(), 1u);
    // A waypoint is written either as a bare position or as an object with "at" and "children".
    // Both count as one step of the path, so Loop has two waypoints, and the nested point belongs
    // to the second one instead of making a third.
    ASSERT_EQ(row.paths[0].waypoints.size(), 2u);
    EXPECT_EQ(row.paths[0].waypoints[1].children.size(), 1u);
    // Quotas are indexed by difficulty, then by star counted from zero: [2][1] is the two-star
    // quota of Insane, the 4 in [3, 4, 5].
    EXPECT_EQ(row.quotas[2][1], 4);
    // The result points at the row inside the table, not at a copy, so it must not outlive the
    // table.
    EXPECT_EQ(table.find("Level12"), &row);
    EXPECT_EQ(table.find("Level13"), nullptr);
}

// ElementsAre demands exactly these lines in this order: row by row, with the unknown key of the
// first row after its quota faults. A new message or a changed reading order has to be reflected
// in the list.
TEST(LevelTable, EachFaultIsOneLineNamingTheFileAndKey) {
    eng::data::Problems problems;
    const LevelTable table = readLevelTable(R"({"levels": [
        {"name": "Level01", "chapter": 0, "number": 1, "waveFile": "w.json", "nextLevl": "x",
         "quotas": {"Normal": [5, 3, 9], "Hard": [1, 2], "Insane": [1, 2, 1000001]}},
        {"name": "Level01", "chapter": 0, "number": 1, "waveFile": "w.json"},
        {"name": "Level07", "chapter": 0, "number": 2, "vDuration": -1},
        {"chapter": 0}
    ]})",
                                            kDefaults, problems, "T", "D");
    EXPECT_THAT(
        problems.lines,
        ElementsAre("T: levels[0].quotas.Normal: quotas must not fall from one star to the next",
                    "T: levels[0].quotas.Hard: must list the one-, two- and three-star quotas; "
                    "they stay 0",
                    HasSubstr("T: levels[0].quotas.Insane[2]: 1000001 is outside 0 to 100000"),
                    "T: levels[0].nextLevl: unknown key, ignored",
                    HasSubstr("T: levels[1].name: \"Level01\" is already a level"),
                    HasSubstr("T: levels[2]: chapter 0 and number 2 make \"Level02\""),
                    HasSubstr("T: levels[2].vDuration: -1 is outside 0 to 600"),
                    HasSubstr("T: levels[2]: names neither a timeline nor a waveFile"),
                    "T: levels[2]: has no quotas; every quota stays 0",
                    "T: levels[3]: has no name; the level is left out"));
    // Of the four entries, the repeated "Level01" and the nameless one are left out. Level07 keeps
    // its place despite its faults, so rows[1] is levels[2] of the text.
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[1].vDuration, 2.5f); // the default stood in
}

TEST(LevelTable, ScenesAreRegisteredInTableOrderAfterTheMenus) {
    eng::World world;
    content::registerGame(world);
    const eng::SceneManager& scenes = eng::scenes(world);
    // Stops the test on a wrong count, since the lines below look scenes up by index.
    ASSERT_EQ(scenes.sceneCount(), 3 + static_cast<int>(content::levels::gameLevels().rows.size()));
    EXPECT_EQ(scenes.sceneAt(0)->name, "Startup");
    EXPECT_EQ(scenes.sceneAt(1)->name, "MainMenu");
    EXPECT_EQ(scenes.sceneAt(2)->name, "Loader");
    // The three menu scenes come first, so row i sits at scene index i + 3.
    for (std::size_t i = 0; i < content::levels::gameLevels().rows.size(); ++i)
        EXPECT_EQ(scenes.sceneAt(static_cast<int>(i) + 3)->name,
                  content::levels::gameLevels().rows[i].name);
}

// A level that exists only here: a row and a three-enemy wave file, built by the one level
// builder and played until the level completes.
TEST(LevelTable, ALevelFromARowOfItsOwnBuildsAndPlaysToTheEnd) {
    ruvu_test::TempFolder data("ruvu-level-row-");
    std::filesystem::create_directories(data.path() / "waves");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before anything reads it. The fourth entry has no difficulty flag: it spawns nothing and
    // closes the list.
    std::ofstream(data.path() / "waves" / "Level35.json") << R"({"wave": [
        {"enemyToSpawn": "DidaScout", "spawnPointIndex": 0, "timeOfSpawn": 1.0, "isNormalEnemy": true},
        {"enemyToSpawn": "DidaScout", "spawnPointIndex": 2, "timeOfSpawn": 1.5, "isNormalEnemy": true},
        {"enemyToSpawn": "DidaRaider", "spawnPointIndex": 1, "timeOfSpawn": 2.0, "isNormalEnemy": true},
        {"enemyToSpawn": "DidaScout", "spawnPointIndex": 1, "timeOfSpawn": 2.0}
    ]})";
    eng::data::Problems problems;
    const LevelTable table = readLevelTable(R"({"levels": [
        {"name": "Level35", "chapter": 3, "number": 5, "waveFile": "waves/Level35.json",
         "tracks": {"level": "Level01"}, "nextLevel": "Level36", "vDuration": 0.5,
         "quotas": {"Normal": [1, 3, 4], "Hard": [1, 3, 4], "Insane": [1, 3, 4]}}
    ]})",
                                            kDefaults, problems);
    ASSERT_THAT(problems.lines, IsEmpty());

    eng::World world;
    content::registerGame(world);
    // Set before the scene loads, so the ship starts with it.
    world.store().setInt(keys::structure, 100000); // a ship that cannot lose
    const content::levels::LevelRow row = table.rows[0];
    // The builder keeps its own copy of the row, so it does not depend on the table when the scene
    // is loaded. add returns the index that loadNow needs.
    const int index = eng::scenes(world).add(
        {row.name, [row](eng::World& w) { content::buildLevel(w, row); }, {}});
    // Must come before loadNow, because the level's wave file is read while the scene is built.
    // The setting is not tied to this world, so it would reach other tests if it were left in
    // place.
    content::useDataFolder(data.path().string());
    eng::scenes(world).loadNow(world, index);
    content::useDataFolder("");

    ASSERT_NE(world.find("DestinationL"), nullptr);
    EXPECT_EQ(world.find("DestinationR")->transform().position().x, 3.0f);
    const auto* spawner = world.find("EnemyManager")->getComponent<SpawnEnemy>();
    // The row names no spawn points, destinations or difficulty figures, so this check and those
    // on DestinationR and dModI_MaxHealth show the defaults reaching the built scene.
    ASSERT_EQ(spawner->_spawnPoints.size(), 3u);
    EXPECT_EQ(world.find("AudioManager")->getComponent<eng::AudioSource>()->clip->name, "Level01");
    const auto& quotas = *world.find("LevelInitialization")->getComponent<VictoryConditions>();
    EXPECT_EQ(quotas.v_NormalQuota3S, 4);
    // The store key begins with the row's name, which keeps each level's quotas apart.
    EXPECT_EQ(quotas._NormalVictoryKey1Star, "Level35_NormalVC1S");
    EXPECT_EQ(
        world.find("LevelInitialization")->getComponent<DifficultyModifier>()->dModI_MaxHealth,
        2.0f);

    // One step before the click lets the level's objects start.
    world.step(1.0 / 60);
    world.find("Canvas/ReadyPanel/ReadyButton")->getComponent<eng::Button>()->click();
    const levelEnd& end = *world.find("Level End")->getComponent<levelEnd>();
    // Gives up after 3600 steps, one minute of game time. The last entry is due at 2 seconds, so
    // the rest is time for the enemies to leave.
    for (int frame = 0; frame < 60 * 60 && end.completionReports() == 0; ++frame)
        world.step(1.0 / 60);
    EXPECT_EQ(end.completionReports(), 1);
    // Three of the four entries are flagged for Normal; the closing one adds no enemy.
    EXPECT_EQ(spawner->enemiesSpawned(), 3);
    EXPECT_EQ(end.nextLevel, "Level36");
}

// A hand-written wave file ends like a compiled list: the level waits for its last enemy.
// Its entries reach the spawner as written, a broken one included, for it to report.
TEST(LevelTable, AHandWrittenWaveFileGetsItsClosingEntry) {
    // Two files show both cases: Open.json ends on a real enemy and needs a closing entry, while
    // Closed.json already ends on an entry without flags.
    ruvu_test::TempFolder data("ruvu-hand-waves-");
    std::filesystem::create_directories(data.path() / "waves");
    std::ofstream(data.path() / "waves" / "Open.json") << R"({"wave": [
        {"enemyToSpawn": "DidaScout", "spawnPointIndex": 1, "timeOfSpawn": 1.0, "isNormalEnemy": true},
        {"enemyToSpawn": "DidaScout", "spawnPointIndex": "x", "timeOfSpawn": 2.0},
        {"enemyToSpawn": "DidaRaider", "spawnPointIndex": 2, "timeOfSpawn": 6.5, "isHardEnemy": true}]})";
    std::ofstream(data.path() / "waves" / "Closed.json") << R"({"wave": [
        {"enemyToSpawn": "DidaScout", "spawnPointIndex": 1, "timeOfSpawn": 1.0, "isNormalEnemy": true},
        {"enemyToSpawn": "DidaScout", "spawnPointIndex": 0, "timeOfSpawn": 1.0}]})";
    eng::World world;
    content::registerGame(world);
    content::useDataFolder(data.path().string());
    // Only the name and the wave file are filled in by hand; no table is read and no scene is
    // loaded here.
    content::levels::LevelRow row;
    row.name = "Level35";
    row.waveFile = "waves/Open.json";
    // Both calls must run while the temporary data folder is set, since the paths in the row are
    // relative to it.
    const std::optional<TextAsset> open = content::level::levelWaves(world, row);
    row.waveFile = "waves/Closed.json";
    const std::optional<TextAsset> closed = content::level::levelWaves(world, row);
    content::useDataFolder("");

    ASSERT_TRUE(open && closed);
    const WaveFileReading o = readWaveFile(open->text, open->name);
    EXPECT_THAT(o.problems, testing::SizeIs(1)); // the broken entry, still there to report
    // Three written entries plus the closing one make four in the text. The reader reports the one
    // with "x" as its index and leaves it out, so three remain.
    ASSERT_EQ(o.list.wave.size(), 3u);
    const Wave& close = o.list.wave.back();
    EXPECT_FALSE(close.isNormalEnemy || close.isHardEnemy || close.isInsaneEnemy || close.isBoss);
    // The closing entry takes the time of the last written one, 6.5, so it does not lengthen the
    // schedule.
    EXPECT_FLOAT_EQ(close.timeOfSpawn, 6.5f);
    // Still two entries: a list that is already closed does not get a second closing entry.
    EXPECT_EQ(readWaveFile(closed->text, closed->name).list.wave.size(), 2u);
}

} // namespace
