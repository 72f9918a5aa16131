// The live-enemy count and level completion, and the kill percentage.
#include <gmock/gmock.h>

#include <tuple>

#include "enemies/level_fixture.hpp"
#include "platform/core/log.hpp"

namespace {

// Fixture that adds one helper to the level fixture. The tests compare two figures: the live count
// kept by `objectives` and the number of completion reports that reach `end`.
class Objectives : public LevelFixture {
protected:
    void kill(eng::GameObject& enemy) {
        // The damage is followed by one frame, so the removal has reached the count before the
        // caller reads it. The killed enemy is then gone from enemies(), which is why killing
        // `*enemies()[0]` twice in a row hits two different enemies.
        enemy.getComponent<Health>()->TakeDamage(100);
        stepFrames(1);
    }
};

TEST_F(Objectives, LevelCompletesOnTheFirstEmptyCountAfterTheLastEntryBecameCurrent) {
    // One drone is due at 0 s, two at 5 s and one at 10 s. At 5 s the list moves on to its last
    // entry while that entry's drone is still five seconds away.
    build(0, waveFile({entry("Drone", 0, 0.0), entry("Drone", 1, 5.0), entry("Drone", 2, 5.0),
                       entry("Drone", 0, 10.0)}));
    startRun();
    ASSERT_EQ(enemies().size(), 1u);
    // More waves are to come: an empty sky is no victory yet.
    kill(*enemies()[0]);
    EXPECT_EQ(objectives->enemyCount, 0);
    EXPECT_EQ(end->completionReports(), 0);

    // The last entry is current (its enemy still waits for its time): the count decides.
    setMusicSeconds(5.0);
    stepFrames(1);
    ASSERT_TRUE(spawner->trackIsDone);
    ASSERT_EQ(enemies().size(), 2u);
    // Two enemies are alive here, so the first kill leaves 1 and reports nothing. The second
    // leaves 0 and reports once, although the drone due at 10 s has not come.
    kill(*enemies()[0]);
    EXPECT_EQ(objectives->enemyCount, 1);
    EXPECT_EQ(end->completionReports(), 0);
    kill(*enemies()[0]);
    EXPECT_EQ(objectives->enemyCount, 0);
    EXPECT_EQ(end->completionReports(), 1);
    EXPECT_EQ(music->clip->name, "Victory") << "the report reached the level end";
    // The extra tenth of a second carries the clock past the victory duration whatever the frame
    // rounding. The end itself must not add a second report.
    stepSeconds(end->vDuration + 0.1);
    EXPECT_TRUE(end->hasEnded());
    EXPECT_EQ(end->completionReports(), 1);
}

TEST_F(Objectives, EnemiesPresentAtTheStartAreCountedByTag) {
    {
        // Both objects are placed before build(), so they already stand in the world when the
        // level starts counting. The decoy has no hit points and still counts, which gives 2: the
        // tag decides, not the health.
        eng::World::BuildScope scope(world);
        enemy(world, "Placed");
        makeObject("Decoy").setTag("Enemies"); // tagged, but without hit points
    }
    build(0);
    EXPECT_EQ(objectives->enemyCount, 2);
}

TEST_F(Objectives, CountIsNotClampedBelowZero) {
    build(0, waveFile({entry("Drone", 0, 0.0)}));
    startRun();
    // No enemy is killed here. The notification is called by hand twice against a single spawned
    // drone, so the count goes 1, 0, -1.
    objectives->EnemyDestroyed();
    objectives->EnemyDestroyed();
    // Zero completes the level, and so does every removal below it.
    EXPECT_EQ(objectives->enemyCount, -1);
    EXPECT_EQ(end->completionReports(), 2);
}

TEST_F(Objectives, ClosingTheLevelCountsItsEnemiesOutWithoutCompletingIt) {
    build(0, waveFile({entry("Drone", 0, 0.0)}));
    // The level end is kept out of the scene's destruction, so its report count can still be read
    // after the scene's objects are gone.
    world.dontDestroyOnLoad(end->gameObject());
    startRun();
    // Without this check the zero below would prove little, because an unfinished wave list holds
    // back completion anyway.
    ASSERT_TRUE(spawner->trackIsDone);
    world.destroySceneObjects();
    EXPECT_EQ(end->completionReports(), 0);
}

TEST_F(Objectives, MissingPartnersAreReported) {
    eng::log::Capture log;
    // The manager stands alone, without build(), so its first frame finds neither partner.
    // Comparing the whole list pins down the order of the warnings and that there are no others.
    makeObject("LevelInitialization").addComponent<ObjectiveManager>();
    stepFrames(1);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"Can't find End Level game object.",
                                                        "Can't find Spawn Enemy object."}));
}

// Difficulty, three-star quota, kill count and the kill percentage.
class KillPercentage : public LevelFixture,
                       public testing::WithParamInterface<std::tuple<int, int, int, float>> {};

TEST_P(KillPercentage, ShareOfTheThreeStarQuotaRoundedHalfToEven) {
    const auto [difficulty, quota, kills, percent] = GetParam();
    build(difficulty);
    // The three quotas start at 999 and then just the tested difficulty gets its real one. Reading
    // the wrong quota would show at once: 30 kills of 999 give 3 percent, not the 75 expected for
    // 30 of 40.
    victory->v_NormalQuota3S = victory->v_HardQuota3S = victory->v_InsaneQuota3S = 999;
    (difficulty == 0   ? victory->v_NormalQuota3S
     : difficulty == 1 ? victory->v_HardQuota3S
                       : victory->v_InsaneQuota3S) = quota;
    victory->victoryCount = kills;
    // Exact comparison of floats works because the rounded percentages are whole numbers.
    EXPECT_EQ(victory->CountingKills(), percent);
}

// Beyond the rounding rows, 41 of 40 would be 102.5 and is capped at 100. A quota of zero gives
// 100 both with no kills and with seven.
INSTANTIATE_TEST_SUITE_P(
    Table, KillPercentage,
    testing::Values(std::tuple{0, 40, 30, 75.0f}, std::tuple{0, 40, 41, 100.0f},
                    std::tuple{0, 8, 1, 12.0f}, // 12.5 goes down to the even 12
                    std::tuple{0, 8, 3, 38.0f}, // 37.5 goes up to the even 38
                    std::tuple{1, 8, 5, 62.0f}, // 62.5
                    std::tuple{1, 3, 1, 33.0f}, std::tuple{2, 50, 45, 90.0f},
                    std::tuple{2, 50, 50, 100.0f}, std::tuple{2, 0, 0, 100.0f},
                    std::tuple{0, 0, 7, 100.0f}));

TEST_F(Objectives, WithoutADifficultyFlagThePreviousPercentageStays) {
    build(0);
    victory->v_NormalQuota3S = 10;
    victory->victoryCount = 5;
    EXPECT_EQ(victory->CountingKills(), 50.0f);
    // With the flag cleared no difficulty is selected. Ten kills of ten would be 100, so a result
    // of 50 can only be the value kept from the call before.
    init->isNormal = false;
    victory->victoryCount = 10;
    EXPECT_EQ(victory->CountingKills(), 50.0f);
}

TEST_F(Objectives, EveryStartRewritesTheNineQuotaKeys) {
    // An older value under one of the keys shows that the start overwrites and does not just fill
    // gaps: 77 has to become 5.
    store().setInt("L_HardVC2S", 77);
    {
        eng::World::BuildScope scope(world);
        auto& v = makeObject("LevelInitialization").addComponent<VictoryConditions>();
        // The quotas run from 1 to 9 so that no two are alike, and a quota written under another
        // field's key is noticed.
        int quota = 1;
        for (auto* field : {&v.v_NormalQuota1S, &v.v_NormalQuota2S, &v.v_NormalQuota3S,
                            &v.v_HardQuota1S, &v.v_HardQuota2S, &v.v_HardQuota3S,
                            &v.v_InsaneQuota1S, &v.v_InsaneQuota2S, &v.v_InsaneQuota3S})
            *field = quota++;
        const char* keys[] = {"L_NormalVC1S", "L_NormalVC2S", "L_NormalVC3S",
                              "L_HardVC1S",   "L_HardVC2S",   "L_HardVC3S",
                              "L_InsaneVC1S", "L_InsaneVC2S", "L_InsaneVC3S"};
        // This list, the key names and the quota loop above share one order: normal, hard, insane,
        // each with one to three stars. The hard two-star entry is the fifth in all three, hence
        // the 5 expected below.
        std::string* fields[] = {
            &v._NormalVictoryKey1Star, &v._NormalVictoryKey2Star, &v._NormalVictoryKey3Star,
            &v._HardVictoryKey1Star,   &v._HardVictoryKey2Star,   &v._HardVictoryKey3Star,
            &v._InsaneVictoryKey1Star, &v._InsaneVictoryKey2Star, &v._InsaneVictoryKey3Star};
        for (std::size_t i = 0; i < 9; ++i)
            *fields[i] = keys[i];
    }
    stepFrames(1);
    EXPECT_EQ(store().getInt("L_NormalVC1S"), 1);
    EXPECT_EQ(store().getInt("L_HardVC2S"), 5);
    EXPECT_EQ(store().getInt("L_InsaneVC3S"), 9);
}

} // namespace
