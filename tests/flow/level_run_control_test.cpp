/*
 * Checks how a level takes its ship, run values and difficulty from the store, and how the run is
 * then held, started, paused and timed. Most tests write the store first, load Level01, and then
 * read the shared run state and the scene's components; the order matters because loading is what
 * reads the store. A loaded level stays frozen on its ready panel until GameReady's EndDialog
 * runs, so tests of a moving level call it or click the ready button. A few tests build only the
 * component they need, to set scene flags or leave partners out.
 */
#include <tuple>

#include "audio/audio_controller.hpp"
#include "content/audio_assets.hpp"
#include "content/ship_tables_file.hpp"
#include "enemies/spawn_enemy.hpp"
#include "flow/run_controls.hpp"
#include "flow/singleton.hpp"
#include "flow/timer.hpp"
#include "flow_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numbers.hpp"
#include "platform/ui/widgets.hpp"
#include "player/auto_fire_weapon.hpp"
#include "player/bullet_spawner_reference.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/run_state.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

namespace {

using LevelRunControl = FlowFixture;

// A first visit: the hangar has written nothing, so the ship flies at its stored upgrade levels
// (all 1 on a new store) instead of at zero, which could neither steer nor shoot.
TEST_F(LevelRunControl, EmptyStoreStartsChariotOfTheGodsAtItsFirstUpgradeLevelsOnNormal) {
    load("Level01");
    frames(1);
    auto& init = on<LevelInitialization>("LevelInitialization");
    // The empty braces stand for upgrade level 1 in each part, the same levels a new store gives.
    const ships::RunValues first = ships::runValues(content::gameShips(), 2, {});
    // If the table gave zeros, the comparisons below could pass with a ship that cannot move, so
    // these two stop the test first.
    ASSERT_GT(first.movement, 0.0f);
    ASSERT_GT(first.structure, 0);
    EXPECT_EQ(runState(world)._character, 2);
    EXPECT_EQ(runState(world)._movement, first.movement);
    EXPECT_EQ(runState(world)._attackSpeed, first.attackSpeed);
    EXPECT_EQ(runState(world)._attackStrength, first.attackStrength);
    EXPECT_EQ(runState(world)._structure, first.structure);
    EXPECT_EQ(runState(world)._velocity, first.velocity);
    EXPECT_TRUE(init.isNormal);
    EXPECT_FALSE(init.isHard);
    EXPECT_FALSE(init.isInsane);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(init.characterObjIndex[static_cast<std::size_t>(i)]->activeSelf(), i == 2) << i;
}

// Stored upgrade levels count without run values; a run value that is stored wins.
TEST_F(LevelRunControl, MissingRunValuesComeFromTheChosenShipsStoredLevels) {
    store().setInt(keys::character, 0);
    store().setInt(keys::shipHullLevel(0), 4);
    store().setInt(keys::shipThrusterLevel(0), 3);
    store().setFloat(keys::attackSpeed, 0.9f);
    load("Level01");
    frames(1);
    // The levels stand in a fixed order: 3 is the thruster level, 4 the hull level, and the two
    // not stored count as 1. The thruster feeds movement and the hull feeds structure.
    const ships::RunValues levels = ships::runValues(content::gameShips(), 0, {3, 1, 1, 4});
    EXPECT_EQ(runState(world)._structure, levels.structure);
    EXPECT_EQ(runState(world)._movement, levels.movement);
    // The attack speed is stored as a run value, so it wins over the one the levels would give.
    EXPECT_EQ(runState(world)._attackSpeed, 0.9f);
    // Proves that hull level 4 differs from level 1; otherwise the structure check above would
    // pass even if the stored level were ignored.
    EXPECT_NE(levels.structure, ships::runValues(content::gameShips(), 0, {}).structure);
}

// A stored difficulty the game does not know leaves the flags as the level scene sets them: it
// presets Normal, so the waves still come and the level can end.
TEST_F(LevelRunControl, UnknownStoredDifficultyFliesAsNormalAndTheWavesCome) {
    for (const int stored : {3, -1, 7}) {
        SCOPED_TRACE(stored);
        store().setInt(keys::difficultySelected, stored);
        load("Level01");
        frames(1);
        const auto& init = on<LevelInitialization>("LevelInitialization");
        EXPECT_TRUE(init.isNormal);
        EXPECT_FALSE(init.isHard || init.isInsane);
        world.find("Canvas/ReadyPanel/ReadyButton")->getComponent<eng::Button>()->click();
        const SpawnEnemy& spawner = on<SpawnEnemy>("EnemyManager");
        // Waits for the first enemy for at most 1200 frames of 1/60 s, which is 20 s of game time,
        // and stops as soon as one has come.
        for (int i = 0; i < 20 * 60 && spawner.enemiesSpawned() == 0; ++i)
            frames(1);
        EXPECT_GT(spawner.enemiesSpawned(), 0);
    }
}

// No frame is stepped after the load, so the run values and the active ship must be in place
// before the first frame.
TEST_F(LevelRunControl, StoredShipAndRunValuesAreLoaded) {
    store().setInt(keys::character, 4);
    store().setFloat(keys::movement, 7.5f);
    store().setFloat(keys::attackSpeed, 0.35f);
    store().setInt(keys::attackStrength, 12);
    store().setInt(keys::structure, 40);
    store().setFloat(keys::velocity, 18.0f);
    load("Level01");
    auto& init = on<LevelInitialization>("LevelInitialization");
    EXPECT_EQ(runState(world)._character, 4);
    EXPECT_EQ(runState(world)._movement, 7.5f);
    EXPECT_EQ(runState(world)._attackSpeed, 0.35f);
    EXPECT_EQ(runState(world)._attackStrength, 12);
    EXPECT_EQ(runState(world)._structure, 40);
    EXPECT_EQ(runState(world)._velocity, 18.0f);
    EXPECT_TRUE(init.characterObjIndex[4]->activeSelf());
    EXPECT_FALSE(init.characterObjIndex[2]->activeSelf());
}

// Ship 7 has no entry among the five scene ships, 0 to 4. No ship is shown and the stored run
// values are not taken over either: 99 stays although the store holds 40.
TEST_F(LevelRunControl, ShipWithoutSceneObjectShowsNoShipAndKeepsRunValues) {
    runState(world)._structure = 99;
    store().setInt(keys::character, 7);
    store().setInt(keys::structure, 40);
    load("Level01");
    for (const auto& ship : on<LevelInitialization>("LevelInitialization").characterObjIndex)
        EXPECT_FALSE(ship->activeSelf());
    EXPECT_EQ(runState(world)._structure, 99);
}

// The scene presets isHard; only a stored difficulty of 0 to 2 replaces the flags.
class StoredDifficulty : public FlowFixture,
                         public ::testing::WithParamInterface<std::tuple<int, bool, bool, bool>> {};

// Stored 0 must clear the preset isHard as well as raise isNormal, while stored 3 or -1 must leave
// isHard as it was.
TEST_P(StoredDifficulty, RaisesExactlyOneFlagOrLeavesTheSceneFlags) {
    const auto [stored, normal, hard, insane] = GetParam();
    store().setInt(keys::difficultySelected, stored);
    LevelInitialization* init = nullptr;
    {
        // The flag is set inside the scope, so it is in place before the component acts on the
        // stored difficulty, as a value saved in a scene would be. The expectations come after the
        // scope has closed.
        eng::World::BuildScope scope(world);
        init = &world.createObject("LevelInitialization").addComponent<LevelInitialization>();
        init->isHard = true;
    }
    EXPECT_EQ(init->isNormal, normal);
    EXPECT_EQ(init->isHard, hard);
    EXPECT_EQ(init->isInsane, insane);
}

// Each row is the stored value, then the expected normal, hard and insane flags. 3 and -1 lie just
// outside the known range on either side.
INSTANTIATE_TEST_SUITE_P(Values, StoredDifficulty,
                         ::testing::Values(std::tuple{0, true, false, false},
                                           std::tuple{1, false, true, false},
                                           std::tuple{2, false, false, true},
                                           std::tuple{3, false, true, false},
                                           std::tuple{-1, false, true, false}));

// gameOver is raised beforehand, as if left from an earlier run, so the check below shows that
// entering a level clears it.
TEST_F(LevelRunControl, FirstFrameHoldsTheRunOnTheReadyPanel) {
    runState(world).gameOver = true;
    load("Level01");
    frames(1);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(runState(world).gamePaused);
    EXPECT_TRUE(world.find("Canvas/ReadyPanel") != nullptr);
    // The lookup finds active objects only, so null here means that the HUD is hidden; it is found
    // again once the run starts.
    EXPECT_EQ(world.find("Canvas/HUD"), nullptr);
    EXPECT_FALSE(runState(world).gameOver);

    // Game time stands still on hold, so nothing of the level moves.
    const double held = world.time().time;
    // Half a second of frames at time scale 0: the clock must not move at all and the spawner must
    // not begin its schedule.
    frames(30);
    EXPECT_EQ(world.time().time, held);
    EXPECT_EQ(on<SpawnEnemy>("EnemyManager").scheduleStarts(), 0);
}

// The menu is loaded first so that its music is playing when the level opens. Its source sits on
// the singleton, which outlives the scene change, and starting the run is what must silence it.
TEST_F(LevelRunControl, EndDialogStartsTheRun) {
    content::clip("MenuTheme"); // decoded already, as on any visit after the first
    load("MainMenu");
    frames(2);
    auto* menuMusic = Singleton::instance(world)->getComponent<eng::AudioSource>();
    ASSERT_TRUE(menuMusic->isPlaying());

    load("Level01");
    frames(2);
    eng::AudioSource* bgm = runState(world).BGM.get();
    ASSERT_NE(bgm, nullptr);
    // Moves the level music away from its beginning, so that reading 0 after EndDialog proves it
    // was started over and not merely resumed.
    bgm->setTimeSamples(5000);

    on<GameReady>("LevelInitialization").EndDialog();
    EXPECT_FALSE(runState(world).gamePaused);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.find("Canvas/ReadyPanel"), nullptr);
    EXPECT_NE(world.find("Canvas/HUD"), nullptr);
    EXPECT_FALSE(menuMusic->isPlaying());
    EXPECT_TRUE(bgm->isPlaying());
    EXPECT_EQ(bgm->timeSamples(), 0);
    // Counted once straight after the start and again ten frames later, so a schedule that
    // restarted on each frame would be caught.
    EXPECT_EQ(on<SpawnEnemy>("EnemyManager").scheduleStarts(), 1);

    frames(10);
    EXPECT_GT(world.time().time, 0.1);
    EXPECT_EQ(on<SpawnEnemy>("EnemyManager").scheduleStarts(), 1);
}

// Which weapon mounts fire for each stored ship, by mount object name.
class MountsFiring
    : public FlowFixture,
      public ::testing::WithParamInterface<std::tuple<int, std::vector<std::string>>> {};

// isInvoking tells that repeated fire has been set up, so the test needs no frame after EndDialog
// and no bullet in flight.
TEST_P(MountsFiring, OnlyTheChosenShipsMountsStart) {
    const auto& [character, expected] = GetParam();
    store().setInt(keys::character, character);
    store().setFloat(keys::attackSpeed, 0.5f);
    load("Level01");
    frames(1);
    on<GameReady>("LevelInitialization").EndDialog();

    std::vector<std::string> firing;
    const auto& mounts = *world.findWithTag("Player")->getComponent<BulletSpawnerReference>();
    // The mounts are visited from the first ship's to the last's, and left to right within a ship.
    // The expected lists follow the same order, because the vectors are compared element by
    // element.
    for (const auto* m :
         {&mounts.m_HSSpawner, &mounts.m_SCSpawner, &mounts.m_COTGSpawnerL, &mounts.m_COTGSpawnerR,
          &mounts.m_SDSpawner, &mounts.m_RGSpawnerL, &mounts.m_RGSpawnerC, &mounts.m_RGSpawnerR}) {
        auto* weapon = (*m)->getComponent<AutoFireWeapon>();
        if (weapon->isInvoking())
            firing.push_back((*m)->name());
    }
    EXPECT_EQ(firing, expected);
}

// Ship 5 has no mounts of its own, so for it none of the eight may fire.
INSTANTIATE_TEST_SUITE_P(
    Characters, MountsFiring,
    ::testing::Values(std::tuple{0, std::vector<std::string>{"BombSpawn"}},
                      std::tuple{1, std::vector<std::string>{"LanceSpawn"}},
                      std::tuple{2, std::vector<std::string>{"BulletSpawnL", "BulletSpawnR"}},
                      std::tuple{3, std::vector<std::string>{"NovaSpawn"}},
                      std::tuple{4,
                                 std::vector<std::string>{"ArcSpawnL", "ArcSpawnC", "ArcSpawnR"}},
                      std::tuple{5, std::vector<std::string>{}}));

// Only the control object exists, with neither a player nor an enemy manager. Each missing partner
// gives one warning, in this order, and EndDialog must cope without both and still set time
// running.
TEST_F(LevelRunControl, MissingPartnersAreReportedAndTheRunStillStarts) {
    // Created before the objects, so that it also catches warnings given while they are built.
    eng::log::Capture log;
    GameReady* ready = nullptr;
    {
        eng::World::BuildScope scope(world);
        eng::GameObject& control = world.createObject("LevelInitialization");
        control.addComponent<LevelInitialization>();
        ready = &control.addComponent<GameReady>();
    }
    frames(1);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "GameReady: Game object of tag Player can't be found.",
                                  "GameReady: Game object of tag EnemyManager can't be found."}));
    ready->EndDialog();
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(LevelRunControl, ReturnToMenuAfterAFailedLevelRestoresTime) {
    load("Level01");
    frames(1);
    on<GameReady>("LevelInitialization").EndDialog();
    frames(5);
    // A failed level pauses the run again.
    runState(world).gamePaused = true;
    // Stops time as a failed level does. The ASSERT after it makes sure that the 1 expected at the
    // end was brought back by the menu button.
    on<GameReady>("LevelInitialization").GameStop();
    ASSERT_EQ(world.time().timeScale, 0.0f);

    // The end panel has to be active before its button can be found by path. The frame after it
    // still starts the button's component, although game time stands still.
    on<levelEnd>("Level End").endUI->setActive(true);
    frames(1); // the control finds its partner when it starts
    on<UnpauseGame>("Canvas/EndPanel/EndMenuButton").ReturnToMainMenuButtonClick();
    EXPECT_FALSE(runState(world).gamePaused);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

// Both values of the flag are tried, so a pause that set it or cleared it would fail one of the
// two passes.
TEST_F(LevelRunControl, PauseStopsTimeWithoutTouchingThePauseFlag) {
    auto& pause = world.createObject("Pause").addComponent<PauseGame>();
    for (const bool flag : {true, false}) {
        // Puts time back to 1 on each pass; otherwise the second would find the 0 left by the
        // first and prove nothing.
        world.setTimeScale(1);
        runState(world).gamePaused = flag;
        // GameStop is a routine, so it is handed to startRoutine. The checks follow with no frame
        // between, so time must stop in the part that runs at once.
        pause.startRoutine(pause.GameStop());
        EXPECT_EQ(world.time().timeScale, 0.0f) << flag;
        EXPECT_EQ(runState(world).gamePaused, flag);
    }
}

// Seconds are not padded: 65.25 s is 1 minute and 5.25 s, written "1:5.250". The carry depends on
// the rounding to three decimals: 59.9994 stays at 59.999, while 59.9996 becomes 60.000 and so
// reads "1:0.000".
TEST(TimerText, MinutesThenSecondsWithThreeDecimals) {
    eng::NumberFormat::setDecimalSeparator('.');
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0:0.000"},
        {65.25f, "1:5.250"},
        {59.5f, "0:59.500"},
        {600.0f, "10:0.000"},
        {59.9994f, "0:59.999"},
        // Seconds that round up to a whole minute carry into the minutes.
        {59.9996f, "1:0.000"},
        {119.9999f, "2:0.000"},
        {60.0f, "1:0.000"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Timer::format(seconds), text) << seconds;
    eng::NumberFormat::setDecimalSeparator(',');
    EXPECT_EQ(Timer::format(65.25f), "1:5,250");
    // The separator is shared by the whole process, so the point is put back for the tests that
    // follow.
    eng::NumberFormat::setDecimalSeparator('.');
}

// The text reads zero one frame after the start, then 120 x 0.25 = 30 s. The paused frames add
// nothing, and 141 x 0.25 = 35.25 s more makes 65.25 s, or "1:5.250". Steps of 0.25 are exact in
// binary, so the sums carry no rounding error into the text.
TEST_F(LevelRunControl, TimerFollowsGameTimeOnly) {
    eng::NumberFormat::setDecimalSeparator('.');
    store().setInt(keys::structure, 1000000); // a lost ship would freeze time
    load("Level01");
    frames(1);
    auto& ready = on<GameReady>("LevelInitialization");
    frames(20); // on hold: time stands still
    ready.EndDialog();
    frames(1);
    auto& text = *on<Timer>("Canvas/HUD").timerText;
    EXPECT_EQ(text.text, "0:0.000");
    frames(120, 0.25); // 30 s
    // A pause mid-run: 10 s of frames go by with game time standing still.
    world.setTimeScale(0);
    frames(40, 0.25);
    EXPECT_EQ(text.text, "0:30.000");
    world.setTimeScale(1);
    frames(141, 0.25); // 35.25 s more
    EXPECT_EQ(text.text, "1:5.250");
}

} // namespace
