// Enemy hit points: scaling by difficulty, hits, the death sequence and its drops, bosses, the
// hit flash and the escape boundary.
#include <gmock/gmock.h>

#include <tuple>

#include "enemies/trigger_collider_destroy.hpp"
#include "level_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

// Drives Health through hits, death and escape in the small level that the fixture builds. build
// has to run before an enemy is spawned, because the fixture's pointers to the level's objects are
// null until then. A spawned drone has 2 hit points, is worth 2 kills and carries 3 stones, and
// most expected numbers follow from those. Results are read from what a hit leaves behind: the
// kill count, the stones in the container, the explosions among the root objects and the enemy
// count. Destruction is deferred, so a frame must pass before a destroyed object is really gone.
class EnemyHealth : public LevelFixture {
protected:
    // Spawns a "Drone" at `at` and runs a frame, so it has started.
    Health& spawn(eng::Vec3 at = {10, 0, 20}, const char* tag = "Enemies") {
        eng::GameObject& e =
            world.instantiate(*world.templates().find("Drone"), at, eng::Quat::identity());
        e.setTag(tag);
        stepFrames(1);
        return *e.getComponent<Health>();
    }
    // Looks at root objects only, so children such as stones in the container are not found.
    // Objects already marked for destruction are skipped, although they are still in the world
    // until the frame is over.
    std::vector<eng::GameObject*> named(const std::string& name) const {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : world.rootObjects())
            if (o->name() == name && !o->destroyPending())
                out.push_back(o);
        return out;
    }
};

// Difficulty, multipliers and template values, and the scaled hit points and stones.
struct Scaling {
    int difficulty;
    float maxHealthFactor;
    int dropFactor;
    int maxHealth, stones;
    int scaledHealth, scaledStones;
};

class DifficultyScaling : public EnemyHealth, public testing::WithParamInterface<Scaling> {};

TEST_P(DifficultyScaling, HitPointsRoundHalfToEvenAndStonesMultiply) {
    const Scaling s = GetParam();
    build(s.difficulty);
    // Hard and Insane get the same factors, so a case needs only one pair. Difficulty 0 must
    // ignore both, which its row proves by expecting the template values back.
    modifiers->dModH_MaxHealth = modifiers->dModI_MaxHealth = s.maxHealthFactor;
    modifiers->dModH_RuvuruzavDrop = modifiers->dModI_RuvuruzavDrop = s.dropFactor;
    Health* h = nullptr;
    {
        // Scaling happens when this scope closes, so the template values have to be set inside it.
        // Set afterwards, they would stay unscaled. The checks that follow run before any frame,
        // which shows that scaling does not wait for one.
        eng::World::BuildScope scope(world);
        h = enemy(world, "Drone").getComponent<Health>();
        h->MaxHealth = s.maxHealth;
        h->ruvuruzavsNumber = s.stones;
    }
    EXPECT_EQ(h->MaxHealth, s.scaledHealth);
    EXPECT_EQ(h->ruvuruzavsNumber, s.scaledStones);
    // CurrentHealth is filled from the scaled MaxHealth in the first frame, not at creation.
    stepFrames(1);
    EXPECT_EQ(h->CurrentHealth, s.scaledHealth);
}

INSTANTIATE_TEST_SUITE_P(Table, DifficultyScaling,
                         testing::Values(Scaling{1, 1.5f, 2, 5, 3, 8, 6},  // 7.5 -> 8
                                         Scaling{1, 1.5f, 2, 3, 3, 4, 6},  // 4.5 -> 4
                                         Scaling{2, 2.5f, 3, 3, 2, 8, 6},  // 7.5 -> 8
                                         Scaling{2, 1.5f, 0, 7, 4, 10, 0}, // 10.5 -> 10
                                         Scaling{0, 1.5f, 2, 5, 3, 5, 3}));

TEST_F(EnemyHealth, CreationCountsTheEnemyAndRemovalCountsItOut) {
    build(0);
    spawn();
    Health& second = spawn();
    EXPECT_EQ(objectives->enemyCount, 2);
    // Only marks the enemy for destruction; the count is read after the frame that removes it.
    world.destroy(second.gameObject());
    stepFrames(1);
    EXPECT_EQ(objectives->enemyCount, 1);
}

TEST_F(EnemyHealth, DeathExplodesDropsCreditsAndRemoves) {
    build(0);
    Health& h = spawn({10, 2, 20});
    h.TakeDamage(1);
    EXPECT_EQ(h.CurrentHealth, 1);
    EXPECT_EQ(victory->victoryCount, 0);
    // Overkill: 1 - 5 would be -4, but hit points stop at 0. The credit of 2 is the drone's
    // victoryCountValue, not one per enemy.
    h.TakeDamage(5);
    EXPECT_EQ(h.CurrentHealth, 0);
    EXPECT_EQ(victory->victoryCount, 2);

    ASSERT_EQ(named("Boom").size(), 1u);
    EXPECT_EQ(named("Boom")[0]->transform().position(), (eng::Vec3{10, 2, 20}));
    // Stones land in a box 0.1 times the enemy's position wide, at its height, in the
    // container that moves with the level.
    ASSERT_EQ(container->transform().childCount(), 3u);
    // The box is centred on the enemy, so a stone strays by at most half its size: 0.1 x 10 / 2 =
    // 0.5 in x and 0.1 x 20 / 2 = 1 in z. Height is not spread, although the box is 0.2 tall.
    for (std::size_t i = 0; i < 3; ++i) {
        const eng::Vec3 p = container->transform().child(i).position();
        EXPECT_NEAR(p.x, 10.0f, 0.5f);
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_NEAR(p.z, 20.0f, 1.0f);
    }
    EXPECT_EQ(h.dropAreaCenter, (eng::Vec3{10, 2, 20}));
    EXPECT_EQ(h.dropAreaSize, (eng::Vec3{1, 0.2f, 2}));

    // The enemy goes with this frame, while its explosion outlives it and is removed within the
    // next second.
    stepFrames(1);
    EXPECT_TRUE(enemies().empty());
    EXPECT_EQ(objectives->enemyCount, 0);
    EXPECT_EQ(named("Boom").size(), 1u);
    stepSeconds(1.0);
    EXPECT_TRUE(named("Boom").empty());
}

TEST_F(EnemyHealth, EnemyAtTheOriginDropsEveryStoneOnOnePoint) {
    build(0);
    // At the origin the drop box is 0.1 x 0 = 0 wide on every axis, so the random spread vanishes
    // and exact comparison is possible.
    Health& h = spawn({0, 0, 0});
    h.TakeDamage(2);
    ASSERT_EQ(container->transform().childCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(container->transform().child(i).position(), eng::Vec3{});
}

TEST_F(EnemyHealth, DeathRollsForAPickupAtTheEnemysPosition) {
    build(0);
    world.templates().add({"Pickup", [](eng::World& w) -> eng::GameObject& {
                               eng::GameObject& p = w.createObject("Pickup");
                               p.addComponent<eng::Rigidbody>();
                               return p;
                           }});
    // Every roll drops the first kind.
    powerUp->powerUpCollectibles = {*world.templates().find("Pickup")};
    // These are set on the live PowerUp, which exists only after build.
    powerUp->spawnValue = powerUp->attackSpawnValue = 10;
    powerUp->maxSpawnValue = 10;
    powerUp->collectibleSpeed = 2;
    Health& h = spawn({3, 0, 4});
    // With no stones to drop, an empty container shows that the pickup is not placed there but
    // stays a root object, moving by its own velocity.
    h.ruvuruzavsNumber = 0;
    h.TakeDamage(2);
    EXPECT_EQ(container->transform().childCount(), 0u);
    ASSERT_EQ(named("Pickup").size(), 1u);
    eng::GameObject& pickup = *named("Pickup")[0];
    EXPECT_EQ(pickup.transform().position(), (eng::Vec3{3, 0, 4}));
    // A collectibleSpeed of 2 becomes a velocity of -2 along z.
    EXPECT_EQ(pickup.getComponent<eng::Rigidbody>()->velocity, (eng::Vec3{0, 0, -2}));
}

TEST_F(EnemyHealth, HitsInTheFrameOfDeathPayOutOnce) {
    build(0);
    Health& h = spawn();
    h.TakeDamage(2);
    // No frame runs between the two hits, so the second reaches an enemy that is dead but still
    // present. Paying again would give 4 kills, 6 stones and two explosions.
    h.TakeDamage(2);
    EXPECT_EQ(victory->victoryCount, 2);
    EXPECT_EQ(container->transform().childCount(), 3u);
    EXPECT_EQ(named("Boom").size(), 1u);
}

// Each hit at 0 explodes again, but a boss part pays no stones and no kill credit of its own
// (the boss pays once, through its main body), and its explosions do not pile up.
TEST_F(EnemyHealth, BossPartStaysAtZeroAndDiesAgainOnEveryHitWithoutPaying) {
    build(0);
    // The "Boss" tag is the only thing that sets this drone apart from an ordinary enemy. Its 2
    // hit points fall to 0 on the first hit, and the second hit finds it already there.
    Health& boss = spawn({1, 0, 1}, "Boss");
    boss.TakeDamage(3);
    boss.TakeDamage(1);
    EXPECT_EQ(named("Boom").size(), 2u);
    // Long enough for both explosions to expire, and for a wrongly scheduled removal of the boss
    // part to show.
    stepSeconds(1.5);
    EXPECT_EQ(boss.CurrentHealth, 0);
    EXPECT_FALSE(boss.gameObject().destroyPending());
    EXPECT_EQ(victory->victoryCount, 0);
    EXPECT_EQ(named("Boom").size(), 0u);
    EXPECT_EQ(container->transform().childCount(), 0u);
}

TEST_F(EnemyHealth, EveryHitPlaysTheHitSoundAndAMissingFlashIsReported) {
    build(0);
    Health& h = spawn();
    auto& sound = *h.gameObject().getComponent<AudioDidaHit>();
    // A list of one clip makes the outcome certain, however the clip is picked.
    sound.hit = {eng::AudioClip::silent("Tick", 0.5)};
    // Must exist before the first hit, so that the lines of both hits are captured.
    eng::log::Capture log;
    h.TakeDamage(1);
    EXPECT_EQ(sound.hitClip->name, "Tick");
    EXPECT_TRUE(h.gameObject().getComponent<eng::AudioSource>()->isPlaying());
    // This hit is the fatal one, 2 - 1 - 1 = 0, and it still has to report the missing flash,
    // hence two reports.
    h.TakeDamage(1);
    int reports = 0;
    for (const auto& line : log.lines())
        reports += line.text == "onHitEffect is null." && line.level == eng::log::Level::Info;
    EXPECT_EQ(reports, 2);
}

class EscapeBoundary : public EnemyHealth {
protected:
    void SetUp() override {
        build(0);
        eng::World::BuildScope scope(world);
        eng::GameObject& boundary = makeObject("Boundary");
        boundary.setTag("Boundary");
        auto& box = boundary.addComponent<eng::BoxCollider>();
        // Centred on the origin, the box reaches 5 units each way.
        box.size = {10, 10, 10};
        box.isTrigger = true;
        boundary.addComponent<TriggerColliderDestroy>();
    }
    Health& drifting(eng::Vec3 at, eng::Vec3 velocity) {
        Health& h = spawn(at);
        h.gameObject().addComponent<eng::SphereCollider>().radius = 0.5f;
        h.gameObject().addComponent<eng::Rigidbody>().velocity = velocity;
        return h;
    }
};

TEST_F(EscapeBoundary, EscapedEnemyLowersTheCountWithoutCredit) {
    // At 10 units a second the centre goes from z = 3 to -5.5 in 0.85 seconds. There the sphere of
    // radius 0.5 has wholly left the box, inside the second stepped below. The other enemy stays
    // put, to show that only leaving counts.
    drifting({0, 0, 3}, {0, 0, -10});
    drifting({0, 0, 0}, {0, 0, 0});
    ASSERT_EQ(objectives->enemyCount, 2);
    stepSeconds(1.0);
    EXPECT_EQ(enemies().size(), 1u);
    EXPECT_EQ(objectives->enemyCount, 1);
    // Escaping removes the enemy without the death sequence, so neither kills nor stones are paid.
    EXPECT_EQ(victory->victoryCount, 0);
    EXPECT_EQ(container->transform().childCount(), 0u);
}

TEST_F(EscapeBoundary, EscapeLineTellsWhereTheEnemyCameFrom) {
    Health& h = spawn();
    auto& info = *h.gameObject().getComponent<SpawnInfo>();
    info.m_SpawnName = "Drone";
    // The level has only three spawn points, so 4 shows that the stored index is printed as it is,
    // without a lookup.
    info.m_SpawnPointIndex = 4;
    // 12.25 is exact in binary, so the printed time carries no rounding digits.
    info.m_SpawnTime = 12.25f;
    eng::log::Capture log;
    // Called directly: this drone has no collider and never touches the boundary, so only the
    // wording of the line is tested.
    world.find("Boundary")->getComponent<TriggerColliderDestroy>()->SendSpawnInfo(h.gameObject());
    EXPECT_TRUE(
        log.contains("Escaped scene. Game Object Drone spawned at position 4 at time 12.25."));
}

} // namespace
