// The three enemy weapons and their shots, in a small level: the control object with the
// difficulty, a ship and enemies armed with a test shot.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "enemies/dida_bullet.hpp"
#include "enemies/dida_canon_attack.hpp"
#include "enemies/dida_gun_attack.hpp"
#include "enemies/dida_pulse_attack.hpp"
#include "enemies/enemy_fire_record.hpp"
#include "flow/level_initialization.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player_health.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::Vec3;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Settings {
    float delay = 0.5f;
    float attackSpeed = 1.0f;
    float bulletSpeed = 0.5f;
    int strength = 3;
    eng::Quat shotRotation = eng::Quat::identity();
};

class EnemyWeapons : public SceneFixture {
protected:
    static constexpr Vec3 kShipAt{0, 0, -10};
    static constexpr Vec3 kEnemyAt{4, 0, 10};
    static constexpr Vec3 kMuzzleAt{4, 0, 9}; // one unit in front of the enemy

    EnemyWeapons() { runState(world)._structure = 40; }

    // The control object on `difficulty`, and the ship.
    void level(int difficulty = 0) {
        store().setInt(keys::difficultySelected, difficulty);
        eng::World::BuildScope scope(world);
        eng::GameObject& control = makeObject("LevelInitialization");
        control.addComponent<LevelInitialization>();
        auto& m = control.addComponent<DifficultyModifier>();
        m.dModH_AttackDelay = 0.5f;
        m.dModH_AttackSpeed = 0.8f;
        m.dModH_BulletVelocity = 2.0f;
        m.dModH_BulletStrength = 1.5f;
        m.dModI_AttackDelay = 0.25f;
        m.dModI_AttackSpeed = 0.6f;
        m.dModI_BulletVelocity = 3.0f;
        m.dModI_BulletStrength = 2.5f;
        ship = &makeObject("Player");
        ship->setTag("Player");
        ship->transform().localPosition = kShipAt;
        ship->addComponent<eng::Rigidbody>();
        hull = &ship->addComponent<eng::SphereCollider>();
        hull->radius = 0.7f;
        hull->isTrigger = true;
        health = &ship->addComponent<PlayerHealth>();
    }

    static eng::Template shot(eng::Quat rotation) {
        return {"Shot", [rotation](eng::World& w) -> eng::GameObject& {
                    eng::GameObject& o = w.createObject("Shot");
                    o.setTag("Shot");
                    o.transform().localRotation = rotation;
                    o.addComponent<eng::Rigidbody>();
                    auto& volume = o.addComponent<eng::SphereCollider>();
                    volume.radius = 0.2f;
                    volume.isTrigger = true;
                    o.addComponent<DidaBullet>();
                    return o;
                }};
    }

    // An enemy at kEnemyAt with its muzzle at kMuzzleAt, armed with a `W`.
    template <class W> W& arm(const Settings& s = {}) {
        eng::World::BuildScope scope(world);
        eng::GameObject& e = makeObject("Enemy");
        e.setTag("Enemies");
        e.transform().localPosition = kEnemyAt;
        e.addComponent<eng::AudioSource>();
        eng::GameObject& muzzle = makeObject("Muzzle", &e);
        muzzle.transform().localPosition = kMuzzleAt - kEnemyAt;
        W& w = e.addComponent<W>();
        w.projectile = shot(s.shotRotation);
        w.spawn = muzzle;
        w.delay = s.delay;
        w.attackSpeed = s.attackSpeed;
        w.bulletSpeed = s.bulletSpeed;
        w.bulletStrenght = s.strength;
        // Long enough that every shot's sound is still playing when counted.
        w.weaponAttackSound = eng::AudioClip::silent("Zap", 60.0);
        return w;
    }

    std::vector<eng::GameObject*> shots() const { return world.findAllWithTag("Shot"); }
    static std::size_t sounds(const EnemyWeapon& w) {
        return w.getComponent<eng::AudioSource>()->oneShots().size();
    }
    static Vec3 velocity(const eng::GameObject& o) {
        return o.getComponent<eng::Rigidbody>()->velocity;
    }
    // Steps until `seconds` of game time have gone by since the world began.
    void stepTo(double seconds) {
        while (world.time().time < seconds)
            stepFrames(1);
    }

    eng::GameObject* ship = nullptr;
    eng::SphereCollider* hull = nullptr;
    PlayerHealth* health = nullptr;
};

TEST_F(EnemyWeapons, CanonFiresAtTheShipOnItsScheduleAndItsShotArrivesWhereTheShipWas) {
    level();
    DidaCanonAttack& canon = arm<DidaCanonAttack>();
    stepTo(0.45);
    EXPECT_TRUE(shots().empty());
    for (int i = 0; i < 12 && shots().empty(); ++i)
        stepFrames(1);
    ASSERT_EQ(shots().size(), 1u);
    const double fired = world.time().time;
    EXPECT_NEAR(fired, 0.5, 0.04); // its first delay, give or take the first frame
    eng::GameObject& first = *shots()[0];
    expectNear(velocity(first), (kShipAt - kMuzzleAt) * 0.5f);
    EXPECT_EQ(first.getComponent<DidaBullet>()->bulletDamage, 3);
    EXPECT_EQ(sounds(canon), 1u);

    // The ship slips aside; the shot still reaches its old place after 1 / bulletSpeed seconds.
    ship->transform().localPosition = {-8, 0, -10};
    stepTo(1.45);
    EXPECT_EQ(shots().size(), 1u);
    stepTo(1.6);
    EXPECT_EQ(shots().size(), 2u);
    EXPECT_EQ(world.system<EnemyFireRecord>().shotsFired, 2);
    stepTo(fired + 2.0);
    expectNear(first.transform().position(), kShipAt, 0.25f);
}

// Canon and pulse shots are sent at the ship with a speed that grows with its distance.
class AimedWeapon : public EnemyWeapons, public testing::WithParamInterface<bool> {};

TEST_P(AimedWeapon, AShotFiredWithTheShipOnTheMuzzleStaysWhereItWasMade) {
    level();
    hull->setEnabled(false); // so the shot does not hit the ship it sits on
    ship->transform().localPosition = kMuzzleAt;
    if (GetParam())
        arm<DidaCanonAttack>();
    else
        arm<DidaPulseAttack>();
    stepTo(1.1);
    ASSERT_FALSE(shots().empty());
    eng::GameObject& still = *shots()[0];
    expectNear(velocity(still), {0, 0, 0});
    stepTo(2.0);
    expectNear(still.transform().position(), kMuzzleAt);
}

INSTANTIATE_TEST_SUITE_P(CanonAndPulse, AimedWeapon, testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Canon" : "Pulse"; });

// Canon and gun look for the ship before every shot.
class SingleShotWeapon : public EnemyWeapons, public testing::WithParamInterface<bool> {};

TEST_P(SingleShotWeapon, SkipsShotsSilentlyWhileNoShipCanBeFoundAndKeepsItsSchedule) {
    level();
    EnemyWeapon& weapon = GetParam() ? static_cast<EnemyWeapon&>(arm<DidaCanonAttack>())
                                     : static_cast<EnemyWeapon&>(arm<DidaGunAttack>());
    ship->setActive(false);
    stepTo(1.8); // past the shots due at 0.5 and 1.5
    EXPECT_TRUE(shots().empty());
    EXPECT_EQ(sounds(weapon), 0u);
    EXPECT_EQ(world.system<EnemyFireRecord>().shotsFired, 0);
    ship->setActive(true);
    stepTo(2.45);
    EXPECT_TRUE(shots().empty());
    stepTo(2.6); // the one due at 2.5
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(sounds(weapon), 1u);
}

INSTANTIATE_TEST_SUITE_P(CanonAndGun, SingleShotWeapon, testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Canon" : "Gun"; });

TEST_F(EnemyWeapons, GunFiresAlongTheReverseOfItsShotsForwardAxisWhereverTheShipIs) {
    level();
    Settings s;
    s.bulletSpeed = 9.0f;
    s.shotRotation = eng::Quat::euler(0, 90, 0); // the template faces +x
    arm<DidaGunAttack>(s);
    stepTo(0.6);
    ASSERT_EQ(shots().size(), 1u);
    expectNear(velocity(*shots()[0]), {-9, 0, 0});
    // Straight out of the muzzle along -x.
    EXPECT_FLOAT_EQ(shots()[0]->transform().position().z, kMuzzleAt.z);
    EXPECT_LT(shots()[0]->transform().position().x, kMuzzleAt.x);
}

TEST_F(EnemyWeapons, PulseFiresBurstsOfShotPerRoundPlusOneEachAimedAfreshAtTheShip) {
    level();
    hull->setEnabled(false); // every shot stays to be counted
    Settings s;
    s.delay = 0.2f;       // the gap within a burst
    s.attackSpeed = 1.0f; // the wait before each burst
    auto& pulse = arm<DidaPulseAttack>(s);
    pulse.shotPerRound = 2;
    stepTo(0.95);
    EXPECT_TRUE(shots().empty());
    stepTo(1.1);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots()[0]->getComponent<DidaBullet>()->bulletDamage, 3);
    const Vec3 moved{6, 0, -10};
    ship->transform().localPosition = moved;
    stepTo(1.3);
    ASSERT_EQ(shots().size(), 2u);
    expectNear(velocity(*shots()[1]), (moved - kMuzzleAt) * 0.5f);
    stepTo(1.55);
    EXPECT_EQ(shots().size(), 3u);
    // The next burst waits the whole attackSpeed after the last gap: 1.6 + 1.0.
    stepTo(2.5);
    EXPECT_EQ(shots().size(), 3u);
    stepTo(3.2);
    EXPECT_EQ(shots().size(), 6u);
    EXPECT_EQ(sounds(pulse), 6u);
}

TEST_F(EnemyWeapons, PulseKeepsAimingAtTheShipItFoundAfterItIsDeactivatedButNotOnceItIsGone) {
    level();
    Settings s;
    s.attackSpeed = 1.0f;
    s.delay = 0.1f;
    arm<DidaPulseAttack>(s); // shotPerRound 0: one shot a burst
    stepFrames(2);           // the routine has found the ship
    const Vec3 left{-5, 0, -12};
    ship->transform().localPosition = left;
    ship->setActive(false);
    stepTo(1.1);
    ASSERT_EQ(shots().size(), 1u);
    expectNear(velocity(*shots()[0]), (left - kMuzzleAt) * 0.5f);

    world.destroy(*ship);
    stepTo(3.5); // two more bursts due
    EXPECT_EQ(shots().size(), 1u);
}

// The template's values on each difficulty, for all three weapons: Hard's strength 1.5 x 3 is
// 4.5, which goes to the even 4; Insane's 2.5 x 3 is 7.5, which goes to 8.
struct Scaled {
    int difficulty;
    float delay, attackSpeed, bulletSpeed;
    int strength;
};

void PrintTo(const Scaled& s, std::ostream* os) {
    *os << "difficulty " << s.difficulty;
}

class WeaponDifficulty : public EnemyWeapons, public testing::WithParamInterface<Scaled> {};

TEST_P(WeaponDifficulty, ScalesEveryWeaponWhenItsEnemyIsCreated) {
    const Scaled& e = GetParam();
    level(e.difficulty);
    Settings s;
    s.delay = 2.0f;
    s.attackSpeed = 2.0f;
    s.bulletSpeed = 2.0f;
    s.strength = 3;
    for (EnemyWeapon* w : {static_cast<EnemyWeapon*>(&arm<DidaCanonAttack>(s)),
                           static_cast<EnemyWeapon*>(&arm<DidaGunAttack>(s)),
                           static_cast<EnemyWeapon*>(&arm<DidaPulseAttack>(s))}) {
        EXPECT_FLOAT_EQ(w->delay, e.delay) << w->typeName();
        EXPECT_FLOAT_EQ(w->attackSpeed, e.attackSpeed) << w->typeName();
        EXPECT_FLOAT_EQ(w->bulletSpeed, e.bulletSpeed) << w->typeName();
        EXPECT_EQ(w->bulletStrenght, e.strength) << w->typeName();
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, WeaponDifficulty,
                         testing::Values(Scaled{0, 2.0f, 2.0f, 2.0f, 3},
                                         Scaled{1, 1.0f, 1.6f, 4.0f, 4},
                                         Scaled{2, 0.5f, 1.2f, 6.0f, 8}),
                         [](const auto& p) {
                             return "Difficulty" + std::to_string(p.param.difficulty);
                         });

TEST_F(EnemyWeapons, AShotHurtsTheShipItTouchesAndGoesButFliesThroughAnythingElse) {
    level();
    stepFrames(1); // the ship's hit points are full
    auto bystander = [this](const char* tag, Vec3 at) {
        eng::GameObject& o = makeObject(tag);
        o.setTag(tag);
        o.transform().localPosition = at;
        o.addComponent<eng::Rigidbody>();
        o.addComponent<eng::SphereCollider>().isTrigger = true;
        return eng::Ref<eng::GameObject>(o);
    };
    // An enemy, another shot and a stone, each touching a shot of its own.
    std::vector<eng::Ref<eng::GameObject>> fired;
    for (const char* tag : {"Enemies", "Shot", "Collectible"}) {
        const Vec3 at{static_cast<float>(fired.size()) * 5.0f - 5.0f, 0, 5};
        bystander(tag, at);
        eng::GameObject& s =
            world.instantiate(shot(eng::Quat::identity()), at, eng::Quat::identity());
        s.getComponent<DidaBullet>()->bulletDamage = 3;
        fired.emplace_back(s);
    }
    stepFrames(3);
    for (const auto& s : fired)
        EXPECT_TRUE(s) << "a shot went on touching something that is not the ship";

    eng::GameObject& hit =
        world.instantiate(shot(eng::Quat::identity()), kShipAt, eng::Quat::identity());
    hit.getComponent<DidaBullet>()->bulletDamage = 3;
    const eng::Ref<eng::GameObject> hitRef(hit);
    stepFrames(3);
    EXPECT_FALSE(hitRef);
    EXPECT_EQ(health->CurrentHealth, 37);
    EXPECT_EQ(health->damageTaken, 3);
}

} // namespace
