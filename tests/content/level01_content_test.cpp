// The first level's data and templates, and whole runs of its wave schedule.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "audio/audio_dida_hit.hpp"
#include "content/data/data_files.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "enemies/damage_by_collision.hpp"
#include "enemies/health.hpp"
#include "enemies/movement_diagonal.hpp"
#include "enemies/path_movement.hpp"
#include "enemies/spawn_enemy.hpp"
#include "enemies/spawn_info.hpp"
#include "enemies/wave_file.hpp"
#include "flow_fixture.hpp"
#include "outcome/objective_manager.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

using testing::IsEmpty;

// The embedded file list is checked as a superset, so a new data file can be added without
// touching this test, while losing one of the four named files fails it.
TEST(DataFiles, EveryEmbeddedFileIsJsonAndUnknownPathsGiveNothing) {
    const auto names = content::dataFileNames();
    EXPECT_THAT(names, testing::IsSupersetOf({"enemies.json", "levels.json", "level_defaults.json",
                                              "waves/Level01.json"}));
    // Passing false as the third argument makes the parser return a discarded value on bad JSON
    // instead of throwing, so the loop goes on and the failure names the file.
    for (std::string_view name : names)
        EXPECT_FALSE(nlohmann::json::parse(*content::dataFile(name), nullptr, false).is_discarded())
            << name;
    EXPECT_FALSE(content::dataFile("waves/Level99.json"));
    EXPECT_FALSE(content::dataFile(""));
}

using Level01 = FlowFixture;

// Walks the enemy kinds read from the data, builds one enemy from each template and compares it
// with its figures. A kind that is not one of the three ordinary ones still goes through the
// component checks; only the comparison of figures leaves it out.
TEST_F(Level01, OrdinaryEnemiesDifferAndCarryWhatTheGameNeeds) {
    load("Level01"); // the paths the path flyers follow
    eng::data::Problems problems;
    const auto stats = content::enemies::readEnemyKinds(problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    ASSERT_GE(stats.size(), 3u);
    const std::set<std::string> ordinary = {"DidaScout", "DidaRaider", "DidaWarden"};
    std::set<int> health, stones, credit;
    for (const content::enemies::EnemyKind& s : stats) {
        if (ordinary.contains(s.name)) {
            health.insert(s.figures.hitPoints);
            stones.insert(s.figures.stones);
            credit.insert(s.figures.killCredit);
        }

        // The data and the templates are tied by name: find is dereferenced here, so a kind added
        // to the data needs a template of the same name.
        eng::GameObject& e = world.instantiate(*world.templates().find(s.name));
        EXPECT_EQ(e.tag(), "Enemies") << s.name;
        EXPECT_NE(e.getComponent<SpawnInfo>(), nullptr) << s.name;
        EXPECT_NE(e.getComponent<AudioDidaHit>(), nullptr) << s.name;
        EXPECT_NE(e.getComponent<eng::AudioSource>(), nullptr) << s.name;
        EXPECT_NE(e.getComponent<DamageByCollision>(), nullptr) << s.name;
        const Health* h = e.getComponent<Health>();
        // This stops the test instead of merely recording a failure, because the lines below read
        // through h.
        ASSERT_NE(h, nullptr) << s.name;
        EXPECT_EQ(h->MaxHealth, s.figures.hitPoints);
        EXPECT_TRUE(h->fxExplosion && h->ruvuruzavs) << s.name;
        // Each Dida flies: straight down the screen, to a meeting point or along a path (the
        // bosses move by their own behaviours).
        const eng::Vec3 v = e.getComponent<eng::Rigidbody>()->velocity;
        // An implication written as an or: a name without the "Dida" prefix passes at once. The
        // others must either move along negative z alone or carry one of the two movement
        // components. No frame has run since the enemy was made, so this is its starting velocity.
        EXPECT_TRUE(!s.name.starts_with("Dida") || (v.x == 0 && v.y == 0 && v.z < 0) ||
                    e.getComponent<MovementDiagonal>() || e.getComponent<PathMovement>())
            << s.name;
    }
    // Sets drop duplicates, so a full count proves the figures differ. If two of the three kinds
    // shared their hit points, health would hold 2 values against 3 names.
    EXPECT_EQ(health.size(), ordinary.size());
    EXPECT_EQ(stones.size(), ordinary.size());
    EXPECT_EQ(credit.size(), ordinary.size());
}

TEST_F(Level01, WaveFileReadsCleanlyForTheLevelTrack) {
    load("Level01");
    const SpawnEnemy& spawner = on<SpawnEnemy>("EnemyManager");
    ASSERT_TRUE(spawner.m_JSONFile);
    WaveFileCheck check;
    // The reader gets this world's templates and the spawner's own number of spawn points, so the
    // file is judged against the level that was really built.
    check.templateExists = [this](std::string_view n) { return world.templates().find(n); };
    check.spawnPointCount = static_cast<int>(spawner._spawnPoints.size());
    const WaveFileReading r = readWaveFile(spawner.m_JSONFile->text, "waves/Level01.json", check);
    EXPECT_THAT(r.problems, IsEmpty());
    // Also guards the call to back() below, which needs a list that is not empty.
    ASSERT_GT(r.list.wave.size(), 20u);
    // Looks for entries that first appear on a higher difficulty. One flagged Hard and Insane but
    // not Normal sets hard only; insane needs an entry flagged for Insane alone.
    bool hard = false, insane = false;
    for (const Wave& w : r.list.wave) {
        hard = hard || (w.isHardEnemy && !w.isNormalEnemy);
        insane = insane || (w.isInsaneEnemy && !w.isNormalEnemy && !w.isHardEnemy);
        EXPECT_FALSE(w.isBoss);
    }
    EXPECT_TRUE(hard && insane);
    // The track is 150 seconds; the last wave leaves time for its enemies to fly through.
    EXPECT_LE(r.list.wave.back().timeOfSpawn, 130.0f);
}

TEST_F(Level01, SceneHoldsTheObjectsTheEnemiesLookFor) {
    load("Level01");
    EXPECT_NE(world.find("/MovingObject/CollectibleContainer"), nullptr);
    eng::GameObject* boundary = world.find("Boundary");
    ASSERT_NE(boundary, nullptr);
    EXPECT_EQ(boundary->tag(), "Boundary");
    EXPECT_NO_THROW(on<ObjectiveManager>("LevelInitialization"));
    auto& quotas = on<VictoryConditions>("LevelInitialization");
    EXPECT_EQ(quotas._HardVictoryKey2Star, "Level01_HardVC2S");
    // The store is compared after a frame has run, so that the level has had its chance to write
    // its quotas there.
    frames(1);
    EXPECT_EQ(store().getInt("Level01_NormalVC1S"), quotas.v_NormalQuota1S);
    EXPECT_GT(quotas.v_NormalQuota1S, 1);
}

// A whole run on each difficulty with a ship that cannot die: every enemy the difficulty admits
// comes, is shot or flies off the screen, and the last one gone completes the level.
class Level01Run : public FlowFixture, public testing::WithParamInterface<int> {};

// The parameter is the stored difficulty: 0 takes the Normal entries, 1 adds the Hard ones and 2
// adds the Insane ones.
TEST_P(Level01Run, WholeScheduleRunsAndTheLevelCompletes) {
    const int difficulty = GetParam();
    // Both values go into the store before the load, so the level's objects find them from their
    // first frame.
    store().setInt(keys::difficultySelected, difficulty);
    store().setInt(keys::structure, 1000000);
    // Starts capturing before the load, so warnings given while the level is built are searched at
    // the end too.
    eng::log::Capture log;
    load("Level01");
    frames(1);
    world.find("Canvas/ReadyPanel/ReadyButton")->getComponent<eng::Button>()->click();

    const SpawnEnemy& spawner = on<SpawnEnemy>("EnemyManager");
    // The flags are added as numbers. On difficulty 1 an entry flagged for Normal adds 1, one
    // flagged for Insane alone adds 0, and one with no flag adds nothing on any difficulty.
    int expected = 0;
    for (const Wave& w : spawner.waveList().wave)
        expected += difficulty == 0   ? w.isNormalEnemy
                    : difficulty == 1 ? w.isNormalEnemy + w.isHardEnemy
                                      : w.isNormalEnemy + w.isHardEnemy + w.isInsaneEnemy;
    const levelEnd& end = on<levelEnd>("Level End");
    int frameCount = 0;
    // The limit of 9000 frames ends the loop if the level never completes; the check of
    // completionReports below then fails instead of the test hanging.
    while (end.completionReports() == 0 && frameCount < 150 * 60) {
        frames(1);
        ++frameCount;
    }
    EXPECT_EQ(end.completionReports(), 1);
    EXPECT_TRUE(spawner.trackIsDone);
    // Ends one past the last index, which shows that the spawner went through the whole list,
    // including entries this difficulty skips.
    EXPECT_EQ(spawner.currentWave, static_cast<int>(spawner.waveList().wave.size()));
    EXPECT_EQ(spawner.enemiesSpawned(), expected);
    EXPECT_THAT(world.findAllWithTag("Enemies"), IsEmpty());
    EXPECT_EQ(on<ObjectiveManager>("LevelInitialization").enemyCount, 0);
    // Other warnings are let through; only those that mention the wave file fail the run.
    for (const std::string& w : log.warnings())
        EXPECT_THAT(w, testing::Not(testing::HasSubstr("Wave file"))) << w;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Level01Run, testing::Values(0, 1, 2));

} // namespace
