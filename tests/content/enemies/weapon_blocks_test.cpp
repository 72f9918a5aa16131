// The weapon blocks of data/enemies.json, the enemies' shot templates, and where the game's
// own shooters fly.
#include <gmock/gmock.h>

#include <ostream>
#include <set>
#include <string>

#include "content/enemies/enemy_shot_templates.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "content/player_kit.hpp"
#include "enemies/dida_bullet.hpp"
#include "enemies/dida_canon_attack.hpp"
#include "enemies/dida_gun_attack.hpp"
#include "enemies/dida_pulse_attack.hpp"
#include "enemies/spawn_enemy.hpp"
#include "enemies/trigger_collider_destroy.hpp"
#include "flow_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::Vec3;
using testing::HasSubstr;
using testing::IsEmpty;

// Tests call build first, which turns one weapon block into the template "Shooter", and then
// spawn, which makes a copy of it. Faults in the block do not stop the build; they gather in
// `problems`.
class WeaponBlocks : public SceneFixture {
protected:
    // `weapon` must be a complete JSON object. The three braces after it close the Shooter kind,
    // the enemies table and the document.
    void build(const std::string& weapon) {
        const std::string text =
            R"({"enemies": {"Shooter": {"model": {"kind": "fighter"}, "health": {},
                "weapon": )" +
            weapon + "}}}";
        content::enemies::registerEnemyTemplates(
            world, content::enemies::readEnemyKinds(text, "enemies.json", problems));
    }
    eng::GameObject& spawn() {
        // The enemy has no level around it here, and says so.
        eng::log::Capture quiet;
        return world.instantiate(*world.templates().find("Shooter"), {0, 0, 10},
                                 eng::Quat::identity());
    }
    eng::data::Problems problems;
};

// Every field of a block reaches the weapon on each copy.
struct Armed {
    const char* block;
    const char* style;
    const char* sound;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// Armed. It gives failures a readable parameter.
void PrintTo(const Armed& a, std::ostream* os) {
    *os << a.block << " firing " << a.style << " shots";
}

class WeaponKinds : public WeaponBlocks, public testing::WithParamInterface<Armed> {};

TEST_P(WeaponKinds, ArmEachCopyWithTheirFieldsShotAndSoundAndAGlowingMuzzle) {
    const Armed& a = GetParam();
    const std::string style = a.style;
    // The sound's closing quote is added by hand, and then either the brace or, for the pulse
    // block, one more field and the brace. The other kinds must not get shotPerRound: a gun block
    // that has it is reported as a fault.
    build(std::string(R"({"kind": ")") + a.block + R"(", "projectile": ")" + a.style +
          R"(", "spawn": [0.5, 0.1, 1.2], "delay": 0.7, "attackSpeed": 1.9, "bulletSpeed": 0.6,
          "bulletStrength": 4, "weaponAttackSound": ")" +
          a.sound + "\"" + (std::string(a.block) == "pulse" ? R"(, "shotPerRound": 3})" : "}"));
    EXPECT_THAT(problems.lines, IsEmpty());
    eng::GameObject& e = spawn();
    // Looked up by the base type, so the same checks serve whichever weapon the block created.
    const EnemyWeapon* w = e.getComponent<EnemyWeapon>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->delay, 0.7f);
    EXPECT_FLOAT_EQ(w->attackSpeed, 1.9f);
    EXPECT_FLOAT_EQ(w->bulletSpeed, 0.6f);
    EXPECT_EQ(w->bulletStrenght, 4);
    ASSERT_TRUE(w->weaponAttackSound);
    EXPECT_EQ(w->weaponAttackSound->name, a.sound);
    if (const auto* pulse = dynamic_cast<const DidaPulseAttack*>(w)) {
        EXPECT_EQ(pulse->shotPerRound, 3);
    }
    // Compared both ways: a canon block must give a DidaCanonAttack and the other blocks must not.
    // The next line does the same for the gun.
    EXPECT_EQ(std::string(a.block) == "canon", dynamic_cast<const DidaCanonAttack*>(w) != nullptr);
    EXPECT_EQ(std::string(a.block) == "gun", dynamic_cast<const DidaGunAttack*>(w) != nullptr);

    const eng::GameObject* muzzle = w->spawn.get();
    ASSERT_NE(muzzle, nullptr);
    // The muzzle must hang on this very copy; one shared with the template or another copy would
    // not move with the enemy.
    EXPECT_EQ(&muzzle->transform().parent()->gameObject(), &e);
    EXPECT_EQ(muzzle->transform().localPosition, (Vec3{0.5f, 0.1f, 1.2f}));
    EXPECT_NE(muzzle->getComponent<eng::MeshRenderer>(), nullptr);

    ASSERT_TRUE(w->projectile);
    // Taking 32 from a lower-case ASCII letter gives its capital: 'p' is 112 and 'P' is 80, so
    // "pulse" becomes "EnemyShotPulse". A style must therefore start with a lower-case letter.
    EXPECT_EQ(w->projectile.name,
              "EnemyShot" + std::string(1, static_cast<char>(style[0] - 32)) + style.substr(1));
}

// No row gives a block the shot or sound of its own name, so a weapon that ignored its fields and
// kept defaults of its own kind would be noticed. The block's name also becomes the test's name,
// which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Blocks, WeaponKinds,
                         testing::Values(Armed{"canon", "pulse", "EnemyGun"},
                                         Armed{"gun", "canon", "EnemyPulse"},
                                         Armed{"pulse", "gun", "EnemyCanon"}),
                         [](const auto& p) { return std::string(p.param.block); });

TEST_F(WeaponBlocks, FaultsAreOneLineEachNamingTheKeyAndTheDefaultStands) {
    // Four faults in one block: an unknown shot style, a speed out of range, an unknown sound and
    // a field that a gun does not have.
    build(R"({"kind": "gun", "projectile": "laser", "bulletSpeed": 500,
              "weaponAttackSound": "Laser", "shotPerRound": 3})");
    ASSERT_EQ(problems.lines.size(), 4u) << testing::PrintToString(problems.lines);
    for (const char* key : {"weapon.projectile", "weapon.bulletSpeed", "weapon.weaponAttackSound",
                            "weapon.shotPerRound"})
        EXPECT_THAT(testing::PrintToString(problems.lines), HasSubstr(key));
    // The faults do not cost the enemy its weapon. It still gets a gun, with a gun's shot and
    // sound, and a speed of 10 where the block said 500.
    const EnemyWeapon* w = spawn().getComponent<DidaGunAttack>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->projectile.name, "EnemyShotGun");
    EXPECT_FLOAT_EQ(w->bulletSpeed, 10.0f);
    EXPECT_EQ(w->weaponAttackSound->name, "EnemyGun");
}

TEST_F(WeaponBlocks, AGunsAngleSendsItsShotsThatFarOffStraightDownTowardsTheScreensRight) {
    build(R"({"kind": "gun", "angle": 30, "bulletSpeed": 8, "delay": 0})");
    makeObject("Player").setTag("Player");
    spawn();
    // Stops at the frame that brings the first shot, and gives up after five. Stepping on could
    // bring a second shot and break the count of one below.
    for (int i = 0; i < 5 && world.findAllWithTag("EnemyShot").empty(); ++i)
        stepFrames(1);
    const auto shots = world.findAllWithTag("EnemyShot");
    ASSERT_EQ(shots.size(), 1u);
    const Vec3 v = shots[0]->getComponent<eng::Rigidbody>()->velocity;
    EXPECT_NEAR(v.x, 4.0f, 1e-3f); // 8 sin 30
    // This is -8 cos 30: down the screen is negative z, and the angle turns the shot without
    // changing its speed.
    EXPECT_NEAR(v.z, -6.9282f, 1e-3f);
}

TEST_F(WeaponBlocks, EnemyShotsAreNoEnemiesToTheShipsShotsAndLeaveThroughTheEscapeBoundary) {
    // Only a canon is declared, yet the templates of all the shot styles are expected below.
    build(R"({"kind": "canon"})");
    {
        // The scope ends with this block, so the boundary is complete before the first shot is
        // made.
        eng::World::BuildScope scope(world);
        eng::GameObject& boundary = makeObject("Boundary");
        auto& box = boundary.addComponent<eng::BoxCollider>();
        // The box reaches 10 units from its centre along x and z, which is the distance a shot has
        // to cover to leave.
        box.size = {20, 10, 20};
        box.isTrigger = true;
        boundary.addComponent<TriggerColliderDestroy>();
    }
    std::set<std::string> names;
    for (const std::string& style : content::enemies::enemyShotStyles()) {
        const eng::Template* t =
            world.templates().find(content::enemies::enemyShotTemplate(style).name);
        ASSERT_NE(t, nullptr) << style;
        names.insert(t->name);
        eng::GameObject& shot = world.instantiate(*t, {0, 0, 0}, eng::Quat::identity());
        EXPECT_EQ(shot.tag(), content::enemies::kEnemyShotTag);
        EXPECT_NE(shot.getComponent<DidaBullet>(), nullptr);
        const auto* volume = shot.getComponent<eng::SphereCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        // The ship's bullet flies through it, and it through the bullet.
        eng::GameObject& bullet = world.instantiate(content::playerTemplate(content::kPlayerBullet),
                                                    {0, 0, 0}, eng::Quat::identity());
        // A Ref turns false once its object is destroyed. The plain references could not be tested
        // after stepping, as they would dangle if a shot or bullet had been removed.
        const eng::Ref<eng::GameObject> shotRef(shot), bulletRef(bullet);
        // Both start at the same point and so overlap from the outset; neither may destroy the
        // other.
        stepFrames(3);
        EXPECT_TRUE(shotRef && bulletRef) << style;
        world.destroy(bullet);
        // Sent out of the play area, it is removed.
        shot.getComponent<eng::Rigidbody>()->velocity = {0, 0, 30};
        // At 30 units a second the shot ends up about 30 from the centre, well past the edge at
        // 10.
        stepSeconds(1.0);
        EXPECT_FALSE(shotRef) << style;
    }
    // A set drops duplicates, so this fails if two styles share a template.
    EXPECT_EQ(names.size(), 3u);
}

// The game's own roster: one shooter per weapon, and Level01 arms only its Hard and Insane
// waves, so Normal stays the gentle first level.
using GameShooters = FlowFixture;

TEST_F(GameShooters, Level01ArmsOnlyItsHardAndInsaneWaves) {
    eng::data::Problems problems;
    const auto kinds = content::enemies::readEnemyKinds(problems);
    EXPECT_THAT(problems.lines, IsEmpty());
    std::set<std::string> shooters, weapons;
    {
        eng::log::Capture quiet; // no level around them yet
        for (const auto& k : kinds) {
            eng::GameObject& e = world.instantiate(*world.templates().find(k.name));
            // A copy of each kind is made to see whether it carries a weapon, so the list of
            // shooters follows the data and need not be kept here.
            if (const EnemyWeapon* w = e.getComponent<EnemyWeapon>()) {
                shooters.insert(k.name);
                weapons.insert(w->typeName());
            }
            world.destroy(e);
        }
        // The frame runs while the capture is still in place, so what it logs stays quiet too.
        frames(1);
    }
    EXPECT_EQ(weapons.size(), 3u) << testing::PrintToString(weapons);

    // Stored before the load, so that the level starts with this choice.
    store().setInt(keys::difficultySelected, 2);
    load("Level01");
    frames(1);
    bool hardShooter = false, insaneShooter = false;
    for (const Wave& w : on<SpawnEnemy>("EnemyManager").waveList().wave) {
        const bool shoots = shooters.contains(w.enemyToSpawn);
        EXPECT_FALSE(shoots && w.isNormalEnemy) << w.enemyToSpawn << " at " << w.timeOfSpawn;
        hardShooter = hardShooter || (shoots && w.isHardEnemy);
        // A wave flagged both Hard and Insane counts for Hard alone, so this needs an armed wave
        // that comes on Insane and not on Hard.
        insaneShooter = insaneShooter || (shoots && w.isInsaneEnemy && !w.isHardEnemy);
    }
    // Without these two checks a level with no shooters at all would pass, since the loop only
    // forbids them on Normal.
    EXPECT_TRUE(hardShooter);
    EXPECT_TRUE(insaneShooter);
}

} // namespace
