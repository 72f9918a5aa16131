// The wave schedule in a small level: the music clock, the difficulty marks, the last entry,
// the boss entry and broken wave files.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "level_fixture.hpp"
#include "platform/core/log.hpp"
#include "run/run_state.hpp"

namespace {

using testing::HasSubstr;

class WaveSchedule : public LevelFixture {};

// The two clocks are separated in both directions: first music without game time, then game time
// without music. Only the first may bring an enemy.
TEST_F(WaveSchedule, EntriesWaitForTheMusicNotForGameTime) {
    build(0, waveFile({entry("Drone", 0, 1.0), entry("Drone", 1, 2.0)}));
    startRun();
    // Held on a pause, game time stands still while the music plays on.
    world.setTimeScale(0);
    // Compared again after the spawn, to prove that game time really stood still while the entry
    // came due.
    const double held = world.time().time;
    stepSeconds(0.9);
    EXPECT_TRUE(enemies().empty());
    stepSeconds(0.2);
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_EQ(world.time().time, held);

    // With the music paused, running game time brings nothing.
    world.setTimeScale(1);
    // The music stops at about 1.1 s, short of the second entry's 2.0, so three seconds of game
    // time must leave the count at one.
    music->pause();
    stepSeconds(3.0);
    EXPECT_EQ(enemies().size(), 1u);
    // Moving the music past the entry's time spawns it in the next frame.
    setMusicSeconds(2.0);
    music->unPause();
    stepFrames(1);
    EXPECT_EQ(enemies().size(), 2u);
}

// At 8000 samples per second the entry is due at sample 2.0 * 8000 = 16000. Counted at the
// fixture's 44100 it would be 88200, and the last check would fail.
TEST_F(WaveSchedule, TargetIsCountedInTheClipsOwnSampleRate) {
    build(0, waveFile({entry("Drone", 0, 2.0)}));
    music->clip = eng::AudioClip::silent("Slow", 60.0, 8000);
    startRun();
    // Pausing holds the position exactly where the test sets it, so the limit can be checked to a
    // single sample: 15999 is too early, 16000 is due.
    music->pause();
    music->setTimeSamples(15999);
    stepFrames(1);
    EXPECT_TRUE(enemies().empty());
    music->setTimeSamples(16000);
    stepFrames(1);
    EXPECT_EQ(enemies().size(), 1u);
}

// Index 2 is the third spawn point, at x 2. The time 0.5 has an exact float value, so it can be
// compared without a tolerance.
TEST_F(WaveSchedule, SpawnedEnemyStandsOnItsSpawnPointWithTheEntrysRecord) {
    build(0, waveFile({entry("Drone", 2, 0.5)}));
    startRun();
    stepSeconds(0.6);
    ASSERT_EQ(enemies().size(), 1u);
    eng::GameObject& drone = *enemies()[0];
    EXPECT_EQ(drone.transform().position(), (eng::Vec3{2, 0, 10}));
    const auto* info = drone.getComponent<SpawnInfo>();
    EXPECT_EQ(info->m_SpawnName, "Drone");
    EXPECT_EQ(info->m_SpawnPointIndex, 2);
    EXPECT_EQ(info->m_SpawnTime, 0.5f);
    EXPECT_EQ(info->describe("Escaped scene. Game Object "),
              "Escaped scene. Game Object Drone spawned at position 2 at time 0.5.");
    EXPECT_EQ(spawner->enemiesSpawned(), 1);
}

// Difficulty, the entry's marks, and the copies spawned for it.
class DifficultyMarks : public LevelFixture,
                        public testing::WithParamInterface<std::tuple<int, const char*, int>> {};

// The entry is due at 0.0, so startRun() alone spawns it, with no frame stepped in between. The
// three frames afterwards show that no further copy trickles in. Spawn point 1 stands at x 0.
TEST_P(DifficultyMarks, OneCopyPerAdmittedMark) {
    const auto [difficulty, marks, copies] = GetParam();
    build(difficulty, waveFile({entry("Drone", 1, 0.0, marks)}));
    startRun();
    // All copies come in the frame the entry is processed, on one spawn point.
    EXPECT_EQ(static_cast<int>(enemies().size()), copies);
    for (eng::GameObject* e : enemies())
        EXPECT_EQ(e->transform().position(), (eng::Vec3{0, 0, 10}));
    stepFrames(3);
    EXPECT_EQ(static_cast<int>(enemies().size()), copies);
}

// Each difficulty admits its own mark and those of the easier ones, and every admitted mark brings
// its own copy: "NH" gives one enemy on Normal but two on Hard. An entry without marks spawns
// nothing, even on Insane.
INSTANTIATE_TEST_SUITE_P(Table, DifficultyMarks,
                         testing::Values(std::tuple{0, "N", 1}, std::tuple{0, "H", 0},
                                         std::tuple{0, "I", 0}, std::tuple{0, "NHI", 1},
                                         std::tuple{1, "N", 1}, std::tuple{1, "H", 1},
                                         std::tuple{1, "NH", 2}, std::tuple{1, "I", 0},
                                         std::tuple{1, "NHI", 2}, std::tuple{2, "N", 1},
                                         std::tuple{2, "HI", 2}, std::tuple{2, "NHI", 3},
                                         std::tuple{2, "", 0}));

// A whole schedule on each difficulty: the times of the entries whose enemies came, one time
// per copy.
struct WholeSchedule {
    int difficulty;
    // Must be listed in ascending order, because the test sorts the times it collects before
    // comparing.
    std::vector<float> spawnedAt;
};

class DifficultyFilter : public LevelFixture, public testing::WithParamInterface<WholeSchedule> {};

TEST_P(DifficultyFilter, EachDifficultySpawnsExactlyTheEntriesItAdmits) {
    const WholeSchedule& c = GetParam();
    // Ten entries half a second apart with differing marks. The one at 3.0 carries all three and
    // so appears once, twice or three times in the expected lists, while the one at 4.0 has none
    // and appears in no list.
    build(c.difficulty, waveFile({entry("Drone", 0, 0.5, "N"), entry("Drone", 1, 1.0, "H"),
                                  entry("Drone", 2, 1.5, "NH"), entry("Drone", 0, 2.0, "I"),
                                  entry("Drone", 1, 2.5, "HI"), entry("Drone", 2, 3.0, "NHI"),
                                  entry("Drone", 0, 3.5, "N"), entry("Drone", 1, 4.0, ""),
                                  entry("Drone", 2, 4.5, "H"), entry("Drone", 0, 5.0, "N")}));
    startRun();
    stepSeconds(5.2); // the music plays the whole schedule through
    // Ten is one past the last index. Checking it first keeps a schedule that stalled from being
    // mistaken for a wrong choice of entries.
    ASSERT_EQ(spawner->currentWave, 10) << "the schedule ran to its end";
    std::vector<float> times;
    for (const eng::GameObject* e : enemies())
        times.push_back(e->getComponent<SpawnInfo>()->m_SpawnTime);
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times, c.spawnedAt);
    // The counter goes by copies, not entries: 5 on Normal, 10 on Hard and 13 on Insane.
    EXPECT_EQ(spawner->enemiesSpawned(), static_cast<int>(c.spawnedAt.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Difficulties, DifficultyFilter,
    testing::Values(WholeSchedule{0, {0.5f, 1.5f, 3.0f, 3.5f, 5.0f}},
                    WholeSchedule{1, {0.5f, 1.0f, 1.5f, 1.5f, 2.5f, 3.0f, 3.0f, 3.5f, 4.5f, 5.0f}},
                    WholeSchedule{2,
                                  {0.5f, 1.0f, 1.5f, 1.5f, 2.0f, 2.5f, 2.5f, 3.0f, 3.0f, 3.0f, 3.5f,
                                   4.5f, 5.0f}}),
    [](const testing::TestParamInfo<WholeSchedule>& p) {
        return std::string(p.param.difficulty == 0   ? "Normal"
                           : p.param.difficulty == 1 ? "Hard"
                                                     : "Insane");
    });

// A list whose last entries are Insane-only: an easier run is done once its own last enemy
// has come, instead of waiting on entries it never spawns with nothing left to kill.
class OwnLastEntry : public LevelFixture, public testing::WithParamInterface<int> {};

// At 0.7 s only the first entry has come. Normal and Hard admit nothing after it and are done;
// Insane still has the entry at 2.0 ahead, so its flag rises only by the second check, at 2.2 s.
// The unmarked entry at the end belongs to no difficulty and must not hold up any of them.
TEST_P(OwnLastEntry, ARunIsDoneOnceItsOwnLastEntryHasCome) {
    build(GetParam(), waveFile({entry("Drone", 0, 0.5, "N"), entry("Drone", 1, 2.0, "I"),
                                entry("Drone", 0, 2.0, "")}));
    startRun();
    stepSeconds(0.7);
    EXPECT_EQ(spawner->trackIsDone, GetParam() < 2);
    stepSeconds(1.5);
    EXPECT_TRUE(spawner->trackIsDone);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, OwnLastEntry, testing::Values(0, 1, 2));

// Both entries are due at 0.0, but the one that spawns nothing uses up the call made by
// startRun(), so the next has to wait for a frame. Entries that do spawn can follow each other
// within one call.
TEST_F(WaveSchedule, AnEntryThatSpawnsNothingOnNormalCostsOneFrame) {
    build(0, waveFile({entry("Drone", 0, 0.0, "H"), entry("Drone", 1, 0.0)}));
    startRun();
    EXPECT_TRUE(enemies().empty());
    stepFrames(1);
    EXPECT_EQ(enemies().size(), 1u);
}

// With the game over, startRun() spawns nothing even though both entries are due. Each following
// frame then brings one enemy, where a normal run would bring both at once.
TEST_F(WaveSchedule, GameOverCostsEachEntryAFrameButDoesNotStopTheSchedule) {
    build(0, waveFile({entry("Drone", 0, 0.0), entry("Drone", 1, 0.0)}));
    runState(world).gameOver = true;
    startRun();
    EXPECT_TRUE(enemies().empty());
    stepFrames(1);
    EXPECT_EQ(enemies().size(), 1u);
    stepFrames(1);
    EXPECT_EQ(enemies().size(), 2u);
}

// The flag says that the last entry is waiting, not that every enemy has come: here it rises just
// after 1.0 s, almost four seconds before the second drone is due. Code that ends a level on it
// must also allow for that enemy.
TEST_F(WaveSchedule, TrackIsDoneWhenTheLastEntryBecomesCurrentNotWhenItSpawns) {
    build(0, waveFile({entry("Drone", 0, 1.0), entry("Drone", 0, 5.0)}));
    EXPECT_FALSE(spawner->trackIsDone);
    startRun();
    EXPECT_FALSE(spawner->trackIsDone);
    stepSeconds(1.1);
    EXPECT_TRUE(spawner->trackIsDone);
    EXPECT_EQ(spawner->currentWave, 1);
    EXPECT_EQ(enemies().size(), 1u);
}

// The only entry is also the last, so it is current from the start and the flag is up 30 seconds
// before its enemy.
TEST_F(WaveSchedule, SingleEntryRaisesTrackIsDoneAtOnce) {
    build(0, waveFile({entry("Drone", 0, 30.0)}));
    startRun();
    EXPECT_TRUE(spawner->trackIsDone);
    EXPECT_TRUE(enemies().empty());
}

// An empty list has no last entry to become current, so the flag stays down however long the run
// lasts and the index stays at 0.
TEST_F(WaveSchedule, EmptyWaveFileNeverRaisesTrackIsDone) {
    build(0, waveFile({}));
    startRun();
    stepSeconds(1.0);
    EXPECT_FALSE(spawner->trackIsDone);
    EXPECT_EQ(spawner->currentWave, 0);
}

TEST_F(WaveSchedule, BossEntrySwitchesTheMusicEvenWhenItSpawnsNothing) {
    // On Normal the boss entry (Hard only) spawns nothing; the next entry counts its time from
    // the start of the boss music.
    build(0, waveFile({entry("Drone", 0, 1.0, "HB"), entry("Drone", 1, 0.5)}));
    startRun();
    stepSeconds(1.05);
    EXPECT_EQ(music->clip->name, "Boss");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(enemies().empty());
    // Now at most 0.45 s into the boss track. Counted on the old track, the entry's 0.5 s would
    // have been over before the switch, so an enemy here would mean that the clock had not started
    // afresh.
    stepSeconds(0.4);
    EXPECT_TRUE(enemies().empty());
    stepSeconds(0.15);
    EXPECT_EQ(enemies().size(), 1u);
}

// The boss clip runs at 22050 samples per second. After 1.1 s an uninterrupted track stands at
// about 24255; one restarted by the entry at 1.0 would be near 2200, well below the limit checked.
TEST_F(WaveSchedule, SecondBossEntryDoesNotRestartTheBossMusic) {
    build(0, waveFile({entry("Drone", 0, 0.0, "NB"), entry("Drone", 1, 1.0, "NB"),
                       entry("Drone", 2, 3.0)}));
    startRun();
    stepSeconds(1.1);
    ASSERT_EQ(enemies().size(), 2u);
    EXPECT_GT(music->timeSamples(), 22050);
}

// Each broken file gives one warning naming the file and the entry, and the other entries of
// the schedule still come.
struct Broken {
    const char* name;
    std::string text;
    // A part of the expected warning, not the whole text, so the wording around it may change.
    const char* says;
    int spawned;
};

class BrokenWaveFiles : public LevelFixture, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenWaveFiles, OneMessageAndTheRestOfTheScheduleRuns) {
    const Broken& b = GetParam();
    // Capturing starts before the level is built, so a warning given while the wave file is loaded
    // counts as well as one given during the run.
    eng::log::Capture log;
    build(1, b.text, "waves/Broken.json");
    startRun();
    stepSeconds(1.0);
    // An assertion rather than an expectation, because the next lines read the first warning and
    // there must be one to read.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings()[0], HasSubstr("waves/Broken.json"));
    EXPECT_THAT(log.warnings()[0], HasSubstr(b.says));
    EXPECT_EQ(static_cast<int>(enemies().size()), b.spawned);
    // The index has passed the end of the list the spawner holds, so no broken entry left the
    // schedule waiting.
    EXPECT_EQ(spawner->currentWave, static_cast<int>(spawner->waveList().wave.size()));
}

// Both are due well within the second that the test runs, so a broken entry that held up the
// schedule would show as a lower count.
const std::string good0 = entry("Drone", 0, 0.1);
const std::string good1 = entry("Drone", 1, 0.2);

// The cut at 60 characters falls inside the first entry, so that case has nothing left to spawn.
// In the others only the bad entry is lost, whether it stands first, in the middle or last.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWaveFiles,
    testing::Values(
        Broken{"Truncated", waveFile({good0, good1}).substr(0, 60), "can't be read", 0},
        Broken{"WrongType",
               waveFile({good0, R"({"enemyToSpawn": "Drone", "spawnPointIndex": 2,
                                    "timeOfSpawn": "soon", "isNormalEnemy": true})",
                         good1}),
               "entry 1: timeOfSpawn must be a number, not string", 2},
        Broken{"UnknownTemplate", waveFile({good0, good1, entry("Dragon", 0, 0.3)}),
               "entry 2: enemyToSpawn \"Dragon\" names no enemy template", 2},
        Broken{"BadSpawnIndex", waveFile({entry("Drone", 3, 0.05), good0, good1}),
               "entry 0: spawnPointIndex 3 is outside the 3 spawn points (0 to 2)", 2},
        // Forty entries broken the same way are one cause, told once.
        Broken{"ManyLikeIt", waveFile([] {
                   // The warning names the first of the forty and counts the remaining 39. The
                   // good entry after them must still come, which makes the one enemy expected.
                   std::vector<std::string> list(40, entry("Dragon", 0, 0.05));
                   list.push_back(good0);
                   return list;
               }()),
               "entry 0: enemyToSpawn \"Dragon\" names no enemy template; the entry is left "
               "out. (and 39 more like it)",
               1}),
    [](const testing::TestParamInfo<Broken>& p) { return std::string(p.param.name); });

// Two enemies from the same template give a single warning, and comparing the whole list shows
// that nothing else was logged. Both are due at 0.0 and come within startRun().
TEST_F(WaveSchedule, TemplateWithoutSpawnInfoIsReportedOnceAndStillSpawns) {
    eng::log::Capture log;
    build(0, waveFile({entry("Bare", 0, 0.0), entry("Bare", 1, 0.0)}));
    startRun();
    EXPECT_EQ(enemies().size(), 2u);
    EXPECT_EQ(log.warnings(),
              std::vector<std::string>{"SpawnEnemy: template Bare has no SpawnInfo."});
}

TEST_F(WaveSchedule, WithoutMusicTheScheduleFollowsGameTime) {
    build(0, waveFile({entry("Drone", 0, 1.0)}));
    eng::log::Capture log;
    // The frame after this lets the removal take effect before the schedule starts.
    // SpawnNextEnemy() is then called directly, because startRun() would first call play() on the
    // destroyed source.
    world.destroy(music->gameObject());
    stepFrames(1);
    spawner->SpawnNextEnemy();
    stepSeconds(0.9);
    EXPECT_TRUE(enemies().empty());
    stepSeconds(0.2);
    EXPECT_EQ(enemies().size(), 1u);
    EXPECT_THAT(log.warnings(), testing::Contains(HasSubstr("the waves follow game time")));
}

} // namespace
