// The level's pickup settings as data, and the power-up button on a level's display.
#include <gmock/gmock.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/levels/level_table.hpp"
#include "content/pickup_templates.hpp"
#include "content/player_kit.hpp"
#include "flow_fixture.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_power_up.hpp"
#include "player/power_up.hpp"
#include "run/store_keys.hpp"
#include "support/ruvu_process.hpp"

namespace {

using content::levels::LevelTable;
using content::levels::readLevelTable;
using testing::HasSubstr;
using testing::IsEmpty;

// A full set of settings. The values a test overrides differ from these, so a result shows which
// side it came from.
constexpr const char* kDefaults = R"({
  "powerUp": {"spawnValue": 10, "maxSpawnValue": 101, "attackSpawnValue": 10,
              "healthSpawnValue": 50, "luckSpawnValue": 100, "attackSpeedMultiplier": 0.9,
              "attackStrengthMultipler": 2.0, "healthCollectible": 12, "collectibleSpeed": 3}
})";

// Builds a document with one level row. The text is spliced in as it stands, so it must be a JSON
// object; an empty string leaves the key out altogether. The raw string stops with the row still
// open, and the final "}]}" closes the row, the list and the document.
std::string table(const std::string& powerUp) {
    return R"({"levels": [{"name": "Level01", "chapter": 0, "number": 1, "waveFile": "w.json",
      "quotas": {"Normal": [1, 2, 3], "Hard": [1, 2, 3], "Insane": [1, 2, 3]})" +
           (powerUp.empty() ? "" : ", \"powerUp\": " + powerUp) + "}]}";
}

TEST(PowerUpSettings, ARowOverridesTheDefaultsKeyByKey) {
    eng::data::Problems problems;
    const LevelTable t = readLevelTable(table(R"({"spawnValue": 40, "healthCollectible": 30})"),
                                        kDefaults, problems);
    // Naming only two of the nine keys is no problem: 40 and 30 come from the row, while 101, 100
    // and 2.0 fall through from kDefaults.
    EXPECT_THAT(problems.lines, IsEmpty());
    ASSERT_EQ(t.rows.size(), 1u);
    const auto& p = t.rows[0].powerUp;
    EXPECT_EQ(p.spawnValue, 40);
    EXPECT_EQ(p.healthCollectible, 30);
    EXPECT_EQ(p.maxSpawnValue, 101);
    EXPECT_EQ(p.luckSpawnValue, 100);
    EXPECT_FLOAT_EQ(p.attackStrengthMultipler, 2.0f);
}

// A faulty powerUp object, and words that its one problem line has to hold.
struct Fault {
    const char* powerUp;
    const char* says;
};

class PowerUpSettingsFault : public testing::TestWithParam<Fault> {};

TEST_P(PowerUpSettingsFault, IsOneLineAndKeepsTheDefault) {
    eng::data::Problems problems;
    const LevelTable t = readLevelTable(table(GetParam().powerUp), kDefaults, problems);
    ASSERT_EQ(problems.lines.size(), 1u);
    EXPECT_THAT(problems.lines[0], HasSubstr(GetParam().says));
    // A bad setting costs only itself: the row is still there.
    ASSERT_EQ(t.rows.size(), 1u);
    // For the first case this shows the refused 0 was replaced by the default 101; for the others,
    // that a fault in one key leaves its neighbours alone.
    EXPECT_EQ(t.rows[0].powerUp.maxSpawnValue, 101);
}

// The health value of 5 is a fault only next to the others: the defaults climb 10, 50, 100, 101,
// and 5 would drop below the attack value of 10. The last case is a key the settings do not have.
INSTANTIATE_TEST_SUITE_P(PowerUpSettings, PowerUpSettingsFault,
                         testing::Values(Fault{R"({"maxSpawnValue": 0})", "maxSpawnValue"},
                                         // A factor below 1 would take the whole strength away.
                                         Fault{R"({"attackStrengthMultipler": 0.5})",
                                               "attackStrengthMultipler"},
                                         Fault{R"({"healthSpawnValue": 5})", "should not fall"},
                                         Fault{R"({"spawnChance": 5})", "spawnChance"}));

using LevelPowerUps = FlowFixture;

TEST_F(LevelPowerUps, TheLevelsButtonShowsTheShipsChargesAndSpendsOneOnATap) {
    // Ship and charges are stored before the load, so the level starts with them.
    store().setInt(keys::character, 2);
    store().setInt("scPowerUp", 3);
    load("Level01");
    frames(2);
    on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click(); // the display comes with the run
    frames(1);
    auto& generator = on<PowerUp>("EnemyManager");
    ASSERT_EQ(generator.powerUpCollectibles.size(), 3u);
    for (const eng::Template& t : generator.powerUpCollectibles)
        EXPECT_TRUE(t);
    EXPECT_GT(generator.spawnValue, 0) << "the shipped level drops pickups";

    auto& button = on<eng::Button>("Canvas/HUD/PowerUpBar/PowerUpButton");
    // At least 44 CSS pixels on a 412-pixel-wide phone showing the 1080-pixel-wide reference.
    const float minimum = 44.0f * 1080.0f / 412.0f;
    // The minimum works out at 44 * 1080 / 412, about 115.3 reference pixels.
    EXPECT_GE(button.rect.width, minimum);
    EXPECT_GE(button.rect.height, minimum);
    auto& count = on<eng::Text>("Canvas/HUD/PowerUpBar/PowerUpButton/Text");
    EXPECT_EQ(count.text, "3");
    EXPECT_TRUE(button.interactable);
    // Clear of the menu button in the other bottom corner.
    const auto& menu = on<eng::Button>("Canvas/HUD/ReturnToMenu");
    EXPECT_EQ(eng::ScreenRect::intersection(button.rect, menu.rect).width, 0.0f);

    // One tap has to show in three places: the label, the stored count, which both go from 3 to 2,
    // and the wall this ship's power-up puts in the world.
    button.click();
    frames(1);
    EXPECT_EQ(count.text, "2");
    EXPECT_EQ(store().getInt("scPowerUp"), 2);
    EXPECT_NE(world.find(content::kPlasmaWall), nullptr);
}

// No charge count is written here, so the level has to read a missing value as 0 and still show
// the button, only not pressable.
TEST_F(LevelPowerUps, WithoutChargesTheButtonStartsGreyed) {
    store().setInt(keys::character, 4);
    load("Level01");
    frames(2);
    on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click(); // the display comes with the run
    frames(1);
    EXPECT_FALSE(on<eng::Button>("Canvas/HUD/PowerUpBar/PowerUpButton").interactable);
    EXPECT_EQ(on<eng::Text>("Canvas/HUD/PowerUpBar/PowerUpButton/Text").text, "0");
}

class PowerUpBot : public RuvuStoreFixture {
protected:
    PowerUpBot()
        : RuvuStoreFixture("ruvu-powerup-bot-") {}
};

// Plays a level in the program itself, as a separate process, and judges it by the JSON summary it
// prints. The counts vary with play, so only their relations are checked.
TEST_F(PowerUpBot, AnInsaneRunDropsPickupsAndTheBotTakesThem) {
    const RuvuRun r = runRuvu("--headless --autoplay --ship 2 --difficulty 2 --scene Level01 "
                              "--store " +
                              store);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The last argument turns exceptions off: output that is not JSON gives a discarded value,
    // which fails the is_object check and prints what the program wrote.
    const auto summary = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.out;
    // The fallback of -1 makes a missing key fail, even for powerUpsUsed, where 0 is a good
    // answer.
    const int dropped = summary.value("pickupsDropped", -1);
    const int collected = summary.value("pickupsCollected", -1);
    EXPECT_GT(dropped, 0);
    EXPECT_GT(collected, 0);
    EXPECT_LE(collected, dropped);
    EXPECT_GE(summary.value("powerUpsUsed", -1), 0);
}

} // namespace
