// The bosses as data: the shipped Dozezar and Zazivo kinds, and an animation state machine
// written as data, faults included.
#include <gmock/gmock.h>

#include <string>

#include "content/enemies/animation_data.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "enemies/boss_life.hpp"
#include "enemies/dozezar_charge.hpp"
#include "enemies/dozezar_shield.hpp"
#include "enemies/health.hpp"
#include "enemies/zazivo_behaviours.hpp"
#include "platform/anim/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "player/player_health.hpp"
#include "player/player_power_up.hpp"
#include "run/run_state.hpp"
#include "support/scene_fixture.hpp"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Puts the shipped enemy kinds into an empty scene. The constructor reads and registers them
// before a test body runs, so spawn can find a boss by name, and what the reader complains about
// stays in `problems` for the test to look at.
class ShippedBosses : public SceneFixture {
protected:
    ShippedBosses() {
        const auto kinds = content::enemies::readEnemyKinds(problems);
        content::enemies::registerEnemyTemplates(world, kinds);
    }
    eng::GameObject& spawn(const char* kind) {
        const eng::Template* t = world.templates().find(kind);
        EXPECT_NE(t, nullptr) << kind;
        return world.instantiate(*t);
    }
    eng::data::Problems problems;
};

TEST_F(ShippedBosses, TheDozezarChargesAndCarriesAShieldAndItsGuns) {
    eng::GameObject& boss = spawn("Dozezar");
    EXPECT_THAT(problems.lines, IsEmpty());
    EXPECT_TRUE(boss.getComponent<Health>()->isABoss);
    EXPECT_NE(boss.getComponent<BossLife>(), nullptr);
    EXPECT_GT(boss.getComponent<DozezarCharge>()->delay, 0.0f);
    EXPECT_GE(boss.getComponentsInChildren<DozezarShield>().size(), 1u);
    EXPECT_GE(boss.getComponentsInChildren<eng::MeshRenderer>().size(),
              4u); // hull, lights, shield, muzzles
}

TEST_F(ShippedBosses, TheZazivosMachineArrivesIdlesAndCharges) {
    eng::GameObject& boss = spawn("Zazivo");
    EXPECT_THAT(problems.lines, IsEmpty());
    const auto* animator = boss.getComponent<eng::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    const eng::anim::Controller& c = *animator->controller;
    const int arrival = c.findState("Arrival"), idle = c.findState("Idle"),
              charge = c.findState("Charge");
    // findState gives an index, negative when the name is missing. The three are asserted because
    // they are used below to look up each state's behaviour.
    ASSERT_GE(arrival, 0);
    ASSERT_GE(idle, 0);
    ASSERT_GE(charge, 0);
    EXPECT_EQ(c.entryState(), arrival);
    EXPECT_GE(c.findTrigger("idle"), 0);
    EXPECT_GE(c.findTrigger("charge"), 0);
    // A frame is run first, so the behaviours are read from a boss that has already lived in the
    // scene.
    stepFrames(1);
    EXPECT_NE(animator->behaviour<DidaZazivoArrivalBehaviour>(arrival), nullptr);
    EXPECT_GT(animator->behaviour<DidaZazivoIdleBehaviour>(idle)->timer, 0.0f);
    EXPECT_NE(animator->behaviour<DidaZazivoChargeBehaviour>(charge), nullptr);
}

// Each boss carries a body and a hit box: a wall sweeping through it and a ship flying into
// it count once, as one entry each.
class OneEntryPerBoss : public ShippedBosses, public testing::WithParamInterface<const char*> {
protected:
    // Makes a bare moving body. The caller adds the collider, and a velocity if it is to travel;
    // without one it stays where it was put.
    eng::GameObject& mover(const char* name, eng::Vec3 at) {
        eng::GameObject& o = world.createObject(name);
        o.transform().localPosition = at;
        o.addComponent<eng::Rigidbody>();
        return o;
    }
};

TEST_P(OneEntryPerBoss, TheWallHitsItOnce) {
    runState(world)._attackStrength = 25;
    eng::GameObject& boss = spawn(GetParam());
    Health& health = *boss.getComponent<Health>();
    // The health is read after one frame, so that anything the boss sets up on its first frame is
    // not mistaken for damage.
    stepFrames(1);
    const int before = health.CurrentHealth;
    eng::GameObject& wall = mover("Wall", {0, -20, 0});
    auto& box = wall.addComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {20, 0.5f, 4};
    wall.addComponent<PowerUpDamage>();
    // The wall starts at y -20 and climbs 20 units a second, so it crosses y 0 after one second.
    // At 60 frames a second the 120 frames below carry it on to y 20, through the boss and out
    // again.
    wall.getComponent<eng::Rigidbody>()->velocity = {0, 20, 0};
    stepFrames(120);
    // One entry at strength 25 costs 100. If the body and the hit box each counted, the loss would
    // be greater.
    EXPECT_EQ(before - health.CurrentHealth, 100);
}

TEST_P(OneEntryPerBoss, ARamCostsTheShipItsHitPointsOnce) {
    eng::GameObject& boss = spawn(GetParam());
    // The boss's full health is the damage the ship should take, so it is noted before the two
    // touch.
    const int bossHealth = boss.getComponent<Health>()->MaxHealth;
    eng::GameObject& ship = mover("Ship", {0, 0, 0});
    ship.setTag("Player");
    ship.addComponent<eng::SphereCollider>().radius = 0.3f;
    auto& hull = ship.addComponent<PlayerHealth>();
    // Far more than a ram costs, so the ship outlives the hit and a second one would show in
    // damageTaken. Both values are set so that current health and maximum agree.
    hull.MaxHealth = hull.CurrentHealth = 100000;
    ship.addComponent<PlayerDamageByCollision>();
    // The contact goes on over several frames, yet the damage must not be repeated.
    stepFrames(3);
    EXPECT_EQ(hull.damageTaken, bossHealth);
}

INSTANTIATE_TEST_SUITE_P(ShippedBosses, OneEntryPerBoss, testing::Values("Dozezar", "Zazivo"));

TEST(AnimationData, EachFaultIsOneLineAndWhatItSpoilsIsLeftOut) {
    eng::data::Problems problems;
    // Only the third transition is sound. "go" is listed twice, Walk's first key moves nothing and
    // its second lies at 9 in a clip of length 2, state A names a clip that does not exist, B a
    // behaviour that does not, and the first two transitions have an unknown trigger and none at
    // all.
    eng::data::Document doc(R"({
        "triggers": ["go", "go"],
        "clips": {"Walk": {"length": 2, "keys": [{"time": 0}, {"time": 9, "position": [1, 0, 0]}]}},
        "states": [{"name": "A", "clip": "Run"},
                   {"name": "B", "clip": "Walk", "behaviours": [{"kind": "Dance"}]}],
        "transitions": [{"from": "A", "to": "B", "trigger": "jump"},
                        {"from": "A", "to": "B"},
                        {"from": "A", "to": "B", "trigger": "go"}],
        "entry": "B"
    })",
                            "machine.json", problems);
    eng::data::Object root = doc.root();
    const auto c = content::enemies::readController(root, {});
    ASSERT_EQ(c->states().size(), 2u);
    // A state with an unknown clip is kept, with -1 for its clip, so the indices of later states
    // do not shift: B is still state 1, as the entry check below relies on.
    EXPECT_EQ(c->states()[0].clip, -1);
    EXPECT_EQ(c->transitions().size(), 1u);
    EXPECT_EQ(c->triggers().size(), 1u);
    EXPECT_EQ(c->entryState(), 1);
    // The lines are joined so that each fault can be looked for without fixing their order.
    std::string all;
    for (const std::string& line : problems.lines)
        all += line + "\n";
    for (const char* fault :
         {"named twice", "gives neither \"position\" nor \"rotation\"", "clips.Walk.keys[1].time",
          "\"Run\" is not a clip", "\"Dance\" is not a state behaviour",
          "\"jump\" is not a trigger", "needs a trigger or \"atEnd\""})
        EXPECT_THAT(all, HasSubstr(fault));
    // Seven texts are searched for above but eight lines are expected, so a line added or dropped
    // by the reader fails here even when those seven are still found.
    EXPECT_EQ(problems.lines.size(), 8u) << all;
}

} // namespace
