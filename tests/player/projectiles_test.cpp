// What the ship's shots do when they meet something: bullets, lance, bombs and bursts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/player_kit.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player_projectiles.hpp"
#include "run/run_state.hpp"
#include "ship_fixture.hpp"

using eng::GameObject;
using eng::Vec3;

namespace {

class Projectiles : public ShipFixture {
protected:
    // With strength 4 one hit takes 50 hit points to 46 and two take them to 42, which is how the
    // tests tell single from double damage. The 0.5 s interval is the lifetime expected of the
    // burst effect.
    Projectiles() {
        runState(world)._attackStrength = 4;
        runState(world)._attackSpeed = 0.5f;
    }

    // A copy of the kit's shot `name`, started and at rest at `at`.
    GameObject& shot(std::string_view name, Vec3 at) {
        // The frame that follows lets the shot start and copy the attack strength, so set the
        // strength before calling. The result is a plain reference: a test that expects the shot
        // to vanish has to hold it in a Ref before stepping on.
        GameObject& o = world.instantiate(content::playerTemplate(name), at, eng::Quat::identity());
        stepFrames(1);
        return o;
    }
    // A shot made of the given behaviours on a trigger sphere.
    template <class... Behaviours> GameObject& bare(Vec3 at) {
        // The body and sphere are added first and the behaviours after them, from left to right as
        // the fold over the comma guarantees. The order of the template arguments is therefore the
        // order of the components.
        GameObject& o = makeObject("Shot");
        o.transform().localPosition = at;
        o.addComponent<eng::Rigidbody>();
        auto& sphere = o.addComponent<eng::SphereCollider>();
        sphere.radius = 0.3f;
        sphere.isTrigger = true;
        (o.addComponent<Behaviours>(), ...);
        stepFrames(1);
        return o;
    }
    static void send(GameObject& o, Vec3 velocity) {
        o.getComponent<eng::Rigidbody>()->velocity = velocity;
    }
    // Objects marked for destruction are left out, so a burst that is ending does not count.
    int count(std::string_view name) const {
        int n = 0;
        for (GameObject* o : world.rootObjects())
            n += o->name() == name && !o->destroyPending();
        return n;
    }
    // A destroyed object may still exist until it is cleared away, so the mark counts as gone as
    // well.
    bool gone(const eng::Ref<GameObject>& o) const { return !o || o->destroyPending(); }
};

TEST_F(Projectiles, ABombThatMeetsNothingBurstsWhenItsFuseEndsAndHurtsEverythingInReach) {
    const Vec3 at{0, kHeight, 0};
    Health& inside = enemy(at + Vec3{2.5f, 0, 0}, 50);
    Health& edge = enemy(at + Vec3{0, 0, -3.3f}, 50, 0.5f); // its sphere reaches into the burst
    // With a radius of 0.5 its near side is 3.5 away, while the near side of edge is 2.8 away. The
    // burst's reach has to lie between the two.
    Health& outside = enemy(at + Vec3{0, 0, 4}, 50);
    eng::Ref<GameObject> bomb = shot(content::kPlayerBomb, at);

    // Stops just short of the fuse and the next step goes just past it, so a fuse that is wrong by
    // more than about 0.1 s fails on one side or the other.
    stepSeconds(content::kBombFuse - 0.1);
    EXPECT_EQ(inside.CurrentHealth, 50);
    EXPECT_FALSE(gone(bomb));

    stepSeconds(0.2);
    EXPECT_TRUE(gone(bomb));
    EXPECT_EQ(inside.CurrentHealth, 46);
    EXPECT_EQ(edge.CurrentHealth, 46);
    EXPECT_EQ(outside.CurrentHealth, 50);
    EXPECT_EQ(count(content::kBombBurst), 1);
    stepSeconds(2.0);
    EXPECT_EQ(count(content::kBombBurst), 0);
}

TEST_F(Projectiles, ABombBurstsAtOnceOnAnEnemyAndHurtsEachColliderInReachOnce) {
    const Vec3 at{0, kHeight, 0};
    Health& touched = enemy(at + Vec3{0, 0, 1.5f}, 50);
    Health& twoColliders = enemy(at + Vec3{2, 0, 2}, 50);
    // The burst works per collider, not per enemy: this second one makes the target lose 4 twice,
    // from 50 to 42.
    twoColliders.gameObject().addComponent<eng::BoxCollider>().isTrigger = true;
    Health& outside = enemy(at + Vec3{0, 0, 6}, 50);
    GameObject& bomb = shot(content::kPlayerBomb, at);
    const eng::Ref<GameObject> ref = bomb;
    // At 20 units a second the bomb covers 2 units in the 0.1 s below, enough to reach the near
    // side of touched at z = 1.
    send(bomb, {0, 0, 20});
    stepFrames(6); // 0.1 s, far shorter than the fuse
    EXPECT_TRUE(gone(ref));
    // One loss of 4 in all: the contact sets the burst off but adds no damage of its own.
    EXPECT_EQ(touched.CurrentHealth, 46);
    EXPECT_EQ(twoColliders.CurrentHealth, 42);
    EXPECT_EQ(outside.CurrentHealth, 50);
}

TEST_F(Projectiles, ABombTouchingAnEnemyAsItsFuseEndsBurstsOnce) {
    const Vec3 at{0, kHeight, 0};
    Health& target = enemy(at, 50);
    // Lets the target fill its hit points before the bomb appears.
    stepFrames(1);
    // Made directly instead of through shot(), which would run a frame before the fuse could be
    // shortened.
    auto& bomb =
        world.instantiate(content::playerTemplate(content::kPlayerBomb), at, eng::Quat::identity());
    bomb.getComponent<AttackNovaBomb>()->delay = 0; // the fuse ends in the frame of the contact
    stepFrames(2, 0.02);                            // a physics step in every frame
    // Contact and fuse both ask for the burst in the same frame; 42 here would mean that both got
    // one.
    EXPECT_EQ(target.CurrentHealth, 46);
    EXPECT_EQ(count(content::kBombBurst), 1);
}

TEST_F(Projectiles, ALanceHurtsEveryEnemyItCrossesAndFliesOn) {
    std::vector<Health*> line;
    for (float z : {4.0f, 8.0f, 12.0f})
        line.push_back(&enemy({0, kHeight, z}, 50));
    GameObject& lance = shot(content::kPlayerLance, {0, kHeight, 0});
    const eng::Ref<GameObject> ref = lance;
    // 60 units a second for 0.5 s is 30 units, well beyond the last enemy at z = 12.
    send(lance, {0, 0, 60});
    stepSeconds(0.5);
    for (Health* h : line)
        EXPECT_EQ(h->CurrentHealth, 46);
    EXPECT_FALSE(gone(ref));
}

TEST_F(Projectiles, BulletsStopAtTheirFirstTarget) {
    struct Case {
        const char* name;
        // A factory, because the behaviours are template arguments of bare() and cannot be stored
        // as a value; the shot is made only when its case runs.
        std::function<GameObject&()> make;
        const char* tag;
        // Stands for two results at once: the target loses 4 and the bullet is gone. A bullet that
        // does not hurt flies on.
        bool hurts;
    };
    const Case cases[] = {
        {"BulletHits on an enemy", [&]() -> GameObject& { return bare<BulletHits>({}); }, "Enemies",
         true},
        {"BulletHits on a boss", [&]() -> GameObject& { return bare<BulletHits>({}); }, "Boss",
         true},
        {"BulletHits on scenery", [&]() -> GameObject& { return bare<BulletHits>({}); }, "Untagged",
         false},
        {"CheckCollision on an enemy",
         [&]() -> GameObject& { return bare<AttackBulletDamageInit, AttackCheckCollision>({}); },
         "Enemies", true},
        {"CheckCollision on a boss",
         [&]() -> GameObject& { return bare<AttackBulletDamageInit, AttackCheckCollision>({}); },
         "Boss", false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lane of its own for each case, 10 units apart, so targets and bullets left from
        // earlier cases are out of the way.
        x += 10;
        Health& target = enemy({x, kHeight, 3}, 50, 0.5f, c.tag);
        Health& behind = enemy({x, kHeight, 6}, 50);
        GameObject& bullet = c.make();
        const eng::Ref<GameObject> ref = bullet;
        bullet.transform().setPosition({x, kHeight, 0});
        send(bullet, {0, 0, 20});
        // 4 units of flight: the first target ends at z = 3.5 and the second begins at 5.5.
        stepSeconds(0.2); // past the first target, short of the second
        EXPECT_EQ(target.CurrentHealth, c.hurts ? 46 : 50);
        EXPECT_EQ(gone(ref), c.hurts);
        EXPECT_EQ(behind.CurrentHealth, 50);
    }
}

TEST_F(Projectiles, ABurstGoesOffOnTouchAndItsEffectLastsOneFireInterval) {
    const Vec3 at{0, kHeight, 0};
    // Its near side is 2.5 away, too far to set the pulse off. Moved to 1.8 below, the near side
    // is 1.3 away and does.
    Health& toucher = enemy(at + Vec3{3, 0, 0}, 50);
    Health& nearby = enemy(at + Vec3{-2.3f, 0, 0}, 50);
    Health& far = enemy(at + Vec3{-4, 0, 0}, 50);
    eng::Ref<GameObject> pulse = shot(content::kNovaPulse, at);
    stepFrames(2);
    EXPECT_EQ(nearby.CurrentHealth, 50); // inside its reach, but nothing has touched it yet
    toucher.transform().setPosition(at + Vec3{1.8f, 0, 0});
    stepFrames(2);
    EXPECT_TRUE(gone(pulse));
    EXPECT_EQ(toucher.CurrentHealth, 46);
    EXPECT_EQ(nearby.CurrentHealth, 46);
    EXPECT_EQ(far.CurrentHealth, 50);
    EXPECT_EQ(count(content::kNovaBurst), 1);
    // Slightly longer than the fire interval of 0.5 s set in the constructor.
    stepSeconds(0.55);
    EXPECT_EQ(count(content::kNovaBurst), 0);
}

// Each shot copies the attack strength when it starts: shots fired before an attack pickup
// keep the old damage, later ones carry the new.
TEST_F(Projectiles, ShotsKeepTheStrengthOfTheMomentTheyWereFired) {
    const std::string_view kinds[] = {content::kPlayerBullet, content::kPlayerArcBolt,
                                      content::kPlayerLance, content::kPlayerBomb,
                                      content::kNovaPulse};
    float x = 0;
    for (std::string_view kind : kinds) {
        SCOPED_TRACE(std::string(kind));
        // The round before left the strength at 9, so it is set back before the first shot is
        // made.
        runState(world)._attackStrength = 4;
        x += 20;
        GameObject& before = shot(kind, {x, kHeight, -10});
        runState(world)._attackStrength = 9;
        // 8 units from the first pair, so a bomb or pulse bursting in one lane does not reach the
        // target in the other.
        GameObject& after = shot(kind, {x + 8, kHeight, -10});
        Health& first = enemy({x, kHeight, 0}, 50);
        Health& second = enemy({x + 8, kHeight, 0}, 50);
        // Fills the enemies' hit points while the shots still wait 10 units away; only the moves
        // below bring them into contact.
        stepFrames(1);
        before.transform().setPosition({x, kHeight, 0});
        after.transform().setPosition({x + 8, kHeight, 0});
        stepFrames(2);
        EXPECT_EQ(first.CurrentHealth, 46);
        EXPECT_EQ(second.CurrentHealth, 41);
    }
}

TEST_F(Projectiles, ThePowerUpWallMovesAlongItsFacing) {
    GameObject& wall = world.instantiate(content::playerTemplate(content::kPlasmaWall),
                                         {0, kHeight, -10}, eng::Quat::euler(0, 90, 0));
    // The wall gets its velocity when it starts, so one frame has to run. Turned by 90 degrees
    // about y, its forward direction is +x instead of +z.
    stepFrames(1);
    const Vec3 v = wall.getComponent<eng::Rigidbody>()->velocity;
    shiptest::expectNear(v, {content::kPlasmaWallSpeed, 0, 0});
}

} // namespace
