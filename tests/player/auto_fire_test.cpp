// The five ship weapons: when each mount fires, and what it does once the level is over or
// the ship is dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/player_kit.hpp"
#include "platform/store/preference_store.hpp"
#include "player/auto_fire_weapon.hpp"
#include "player/bullet_spawner_reference.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "ship_fixture.hpp"

using eng::Vec3;

namespace {

// Due times of the 0.75-second interval and its thirds and halves fall on frames.
constexpr double kDt = 1.0 / 64.0;

class AutoFire : public ShipFixture {
protected:
    // The level's ship with `character` chosen; every weapon shoots probes.
    void build(int character, float attackSpeed = 0.75f) {
        store().setInt(keys::character, character);
        store().setFloat(keys::attackSpeed, attackSpeed);
        store().setInt(keys::attackStrength, 4);
        store().setFloat(keys::velocity, 10.0f);
        store().setInt(keys::structure, 20);
        {
            eng::World::BuildScope scope(world);
            init = &makeObject("LevelInitialization").addComponent<LevelInitialization>();
            player = &content::buildPlayer(world, *init);
        }
        for (AutoFireWeapon* w : weapons()) {
            if (auto* gun = dynamic_cast<PlayerAutofire*>(w))
                gun->bulletSpawn = probe();
            if (auto* lance = dynamic_cast<PlayerAutoLance*>(w))
                lance->bulletSpawn = probe();
            if (auto* arc = dynamic_cast<PlayerAutoArcFire*>(w))
                arc->bulletSpawn = probe();
            if (auto* bomb = dynamic_cast<PlayerAutoBomb*>(w))
                bomb->bullet = probe();
            if (auto* nova = dynamic_cast<PlayerAutofireNova*>(w))
                nova->particleFX = probe();
        }
        stepFrames(1, kDt);
        health = player->getComponent<PlayerHealth>();
    }
    // The chosen ship's weapons, from its mounts in the mount table.
    std::vector<AutoFireWeapon*> weapons() const {
        const auto& m = *player->getComponent<BulletSpawnerReference>();
        const std::vector<std::vector<const eng::Ref<eng::GameObject>*>> byShip = {
            {&m.m_HSSpawner},
            {&m.m_SCSpawner},
            {&m.m_COTGSpawnerL, &m.m_COTGSpawnerR},
            {&m.m_SDSpawner},
            {&m.m_RGSpawnerL, &m.m_RGSpawnerC, &m.m_RGSpawnerR}};
        std::vector<AutoFireWeapon*> out;
        for (const auto* mount : byShip.at(static_cast<std::size_t>(runState(world)._character)))
            out.push_back((*mount)->getComponent<AutoFireWeapon>());
        return out;
    }
    // What the run control does when the ready panel is dismissed.
    void fire() {
        for (AutoFireWeapon* w : weapons())
            w->InvokeAutoFire();
        t0 = world.time().time;
    }
    void run(double seconds) { stepSeconds(seconds, kDt); }
    // Seconds after fire() of the shots leaving from mounts at this x offset.
    std::vector<double> timesAt(float x) const {
        std::vector<double> out;
        for (const auto& s : shots)
            if (std::abs(s.position.x - x) < 0.05f)
                out.push_back(s.time - t0);
        return out;
    }
    bool anyInvoking() const {
        const auto all = weapons();
        return std::any_of(all.begin(), all.end(), [](auto* w) { return w->isInvoking(); });
    }

    LevelInitialization* init = nullptr;
    eng::GameObject* player = nullptr;
    PlayerHealth* health = nullptr;
    double t0 = 0;
};

void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    // A due time of 0 falls in the first frame after the start.
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], kDt + 1e-9) << "shot " << i;
}

TEST_F(AutoFire, TwinGunsFireAlternatelyAndKeepTheirRateWhenTheAttackSpeedChanges) {
    build(2);
    fire();
    runState(world)._attackSpeed = 0.1f; // an attack pickup during the run
    run(2.0);
    expectTimes(timesAt(-0.45f), {0.0, 0.75, 1.5});
    expectTimes(timesAt(0.45f), {0.375, 1.125, 1.875});
}

TEST_F(AutoFire, ArcGunsFireInTurnEachAlongItsOwnFacing) {
    build(4);
    fire();
    run(1.9);
    expectTimes(timesAt(-0.5f), {0.25, 1.0, 1.75});
    expectTimes(timesAt(0.0f), {0.5, 1.25});
    expectTimes(timesAt(0.5f), {0.75, 1.5});

    // Left shots drift left, right shots right, the centre goes straight up the screen.
    auto side = [](float x) { return x > 0.1f ? 1 : (x < -0.1f ? -1 : 0); };
    for (const auto& shot : shots) {
        const Vec3 v = shot.object->getComponent<eng::Rigidbody>()->velocity;
        EXPECT_NEAR(v.magnitude(), 10.0f, 1e-4f);
        EXPECT_GT(v.z, 9.0f);
        EXPECT_EQ(side(v.x), side(shot.position.x));
    }
}

TEST_F(AutoFire, ANonPositiveIntervalFiresOnce) {
    build(2, 0.0f);
    fire();
    run(2.0);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_FALSE(anyInvoking());
}

TEST_F(AutoFire, NovaHurtsEachEnemyColliderInReachWithTheStrengthItStartedWith) {
    build(3);
    const Vec3 ship = player->transform().position();
    Health& twoColliders = enemy(ship + Vec3{2, 0, 0}, 100);
    twoColliders.gameObject().addComponent<eng::BoxCollider>().isTrigger = true;
    Health& near = enemy(ship + Vec3{0, 0, 3.5f}, 100);
    Health& far = enemy(ship + Vec3{-6, 0, 0}, 100);
    Health& friendly = enemy(ship + Vec3{0, 0, -1}, 100, 0.5f, "Untagged");
    stepFrames(1, kDt);
    runState(world)._attackStrength = 9; // an attack pickup after the weapon started

    auto* nova = dynamic_cast<PlayerAutofireNova*>(weapons().at(0));
    ASSERT_NE(nova, nullptr);
    nova->Damage();
    EXPECT_EQ(twoColliders.CurrentHealth, 100 - 2 * 4);
    EXPECT_EQ(near.CurrentHealth, 100 - 4);
    EXPECT_EQ(far.CurrentHealth, 100);
    EXPECT_EQ(friendly.CurrentHealth, 100);
}

struct ShipCase {
    int character;
    std::vector<double> firstShots; // in the first 0.9 seconds, by time
    int shotsAfterLevelEnd;
    int shotsAfterDeath; // in the next three seconds
    bool invokingAfterDeath;
};

class EachShip : public AutoFire, public ::testing::WithParamInterface<ShipCase> {};

TEST_P(EachShip, FirstShotsFollowTheMountsFirstDelay) {
    const ShipCase& c = GetParam();
    build(c.character);
    fire();
    run(0.9);
    std::vector<double> times;
    for (const auto& shot : shots)
        times.push_back(shot.time - t0);
    expectTimes(times, c.firstShots);
}

TEST_P(EachShip, AfterTheLevelEndsTheNextStepCancelsTheSchedule) {
    const ShipCase& c = GetParam();
    build(c.character);
    fire();
    run(1.0);
    shots.clear();
    runState(world).isEnabledBool = false; // what completing the level does
    run(3.0);
    EXPECT_EQ(static_cast<int>(shots.size()), c.shotsAfterLevelEnd);
    EXPECT_FALSE(anyInvoking());
}

TEST_P(EachShip, AfterTheShipDiesOnlyTheLanceAndTheNovaFireOn) {
    const ShipCase& c = GetParam();
    build(c.character);
    fire();
    run(1.0);
    shots.clear();
    health->isDead = true;
    run(3.0);
    EXPECT_EQ(static_cast<int>(shots.size()), c.shotsAfterDeath);
    EXPECT_EQ(anyInvoking(), c.invokingAfterDeath);
}

INSTANTIATE_TEST_SUITE_P(
    Ships, EachShip,
    ::testing::Values(ShipCase{0, {0.75}, 0, 0, false},            // bomb: stops for good at once
                      ShipCase{1, {0.0, 0.75}, 1, 4, true},        // lance
                      ShipCase{2, {0.0, 0.375, 0.75}, 2, 0, true}, // twin guns
                      ShipCase{3, {0.75}, 1, 4, true},             // nova
                      ShipCase{4, {0.25, 0.5, 0.75}, 3, 0, true}), // arc
    [](const auto& test) { return "Character" + std::to_string(test.param.character); });

} // namespace
