// The two bosses: the Dozezar's charges and shield, the Zazivo's state behaviours on its
// animation state machine, and the boss bar that counts a boss's death.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemies/boss_life.hpp"
#include "enemies/dozezar_charge.hpp"
#include "enemies/dozezar_shield.hpp"
#include "enemies/health.hpp"
#include "enemies/zazivo_behaviours.hpp"
#include "interface/boss_health_bar.hpp"
#include "platform/anim/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::Vec3;

class DozezarFixture : public SceneFixture {
protected:
    // The ship at `ship`, the boss at `boss`, charging every second with steps of half a unit.
    DozezarCharge& build(Vec3 ship, Vec3 boss) {
        eng::World::BuildScope scope(world);
        player = &makeObject("Player");
        player->setTag("Player");
        player->transform().localPosition = ship;
        eng::GameObject& b = makeObject("Dozezar");
        b.transform().localPosition = boss;
        auto& charge = b.addComponent<DozezarCharge>();
        charge.speed = 0.5f;
        charge.delay = 1.0f;
        return charge;
    }
    eng::GameObject* player = nullptr;
};

TEST_F(DozezarFixture, AChargeOntoItsOwnPlaceDoesNotMoveAndWaitsTheDelayAgain) {
    DozezarCharge& charge = build({0, 0, 0}, {0, 0, 0});
    stepSeconds(1.25); // the first charge, at 1 s, found the ship on the boss
    player->transform().localPosition = {0, 0, -6};
    stepSeconds(0.6); // 1.85 s: the next charge is not due before 2 s
    EXPECT_EQ(charge.transform().position(), (Vec3{0, 0, 0}));
    stepSeconds(0.3);
    EXPECT_LT(charge.transform().position().z, 0.0f);
}

TEST_F(DozezarFixture, AChargeLandsWhereTheShipWasInStepsOfAtMostItsSpeed) {
    DozezarCharge& charge = build({0, 0, -10}, {0, 0, 10});
    stepSeconds(1.1);
    ASSERT_LT(charge.transform().position().z, 10.0f);
    player->transform().localPosition = {5, 0, -3}; // gone once the charge has begun
    float lastZ = charge.transform().position().z;
    for (int frame = 0; frame < 60; ++frame) {
        stepFrames(1);
        const float z = charge.transform().position().z;
        EXPECT_LE(lastZ - z, 0.5f + 1e-4f);
        lastZ = z;
    }
    EXPECT_EQ(charge.transform().position(), (Vec3{0, 0, -10}));
}

TEST_F(DozezarFixture, APausedGameHoldsACharge) {
    DozezarCharge& charge = build({0, 0, -10}, {0, 0, 10});
    stepSeconds(1.1);
    const Vec3 held = charge.transform().position();
    ASSERT_LT(held.z, 10.0f);
    world.setTimeScale(0.0f);
    stepSeconds(2.0);
    EXPECT_EQ(charge.transform().position(), held);
}

// The shield on a boss body, with a visitor (a shot or the ship) flown into it.
class ShieldFixture : public SceneFixture {
protected:
    ShieldFixture() {
        runState(world)._structure = 20;
        eng::World::BuildScope scope(world);
        eng::GameObject& boss = makeObject("Boss");
        boss.transform().localPosition = {0, 0, 8};
        boss.addComponent<eng::Rigidbody>();
        eng::GameObject& piece = makeObject("Shield", &boss);
        piece.transform().localPosition = {0, 0, -3};
        auto& box = piece.addComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 1, 1};
        shield = &piece.addComponent<DozezarShield>();
        shield->fxTime = 0.5f;
        shield->shieldFx = {
            "Spark", [](eng::World& w) -> eng::GameObject& { return w.createObject("Spark"); }};
    }

    eng::GameObject& visitor(const char* tag, Vec3 at) {
        eng::GameObject& o = makeObject(std::string(tag) + "Visitor");
        o.setTag(tag);
        o.transform().localPosition = at;
        o.addComponent<eng::Rigidbody>();
        auto& body = o.addComponent<eng::SphereCollider>();
        body.radius = 0.3f;
        body.isTrigger = true;
        return o;
    }

    eng::GameObject* spark() const { return world.find("Spark"); }
    DozezarShield* shield = nullptr;
};

TEST_F(ShieldFixture, AShotIsSwallowedWithTheFlashAtTheShieldNotTheShot) {
    eng::Ref<eng::GameObject> shot = visitor("Bullet", {1.5f, 0, 5});
    stepFrames(2);
    EXPECT_FALSE(shot);
    ASSERT_NE(spark(), nullptr);
    EXPECT_EQ(spark()->transform().position(), (Vec3{0, 0, 5}));
    stepSeconds(0.6);
    EXPECT_EQ(spark(), nullptr);
}

TEST_F(ShieldFixture, OtherVisitorsPassUntouched) {
    eng::Ref<eng::GameObject> enemy = visitor("Enemies", {-1, 0, 5});
    eng::Ref<eng::GameObject> stone = visitor("Collectible", {1, 0, 5});
    stepFrames(3);
    EXPECT_TRUE(enemy);
    EXPECT_TRUE(stone);
    EXPECT_EQ(spark(), nullptr);
}

TEST_F(ShieldFixture, TheShipThatFliesInDiesInsteadOfVanishing) {
    eng::GameObject& ship = visitor("Player", {0, 0, 5});
    auto& health = ship.addComponent<PlayerHealth>();
    stepFrames(2);
    ASSERT_FALSE(ship.destroyPending());
    EXPECT_TRUE(health.isDead);
    EXPECT_EQ(health.CurrentHealth, 0);
    EXPECT_NE(spark(), nullptr);
}

// The Zazivo's machine: arrival, idle and charge states with the three behaviours, the idle
// state's timer as given; the arrival and the charge play half a second before "idle" is taken.
class ZazivoCycle : public SceneFixture, public testing::WithParamInterface<float> {
protected:
    eng::anim::Animator& build(float timer) {
        auto c = std::make_shared<eng::anim::Controller>();
        eng::anim::Clip half;
        half.name = "Half";
        half.length = 0.5f;
        const int clip = c->addClip(half);
        const int arrival = c->addState("Arrival", clip);
        const int idle = c->addState("Idle");
        const int charge = c->addState("Charge", clip);
        const int toIdle = c->addTrigger("idle");
        const int toCharge = c->addTrigger("charge");
        c->addTransition({arrival, idle, toIdle, true});
        c->addTransition({idle, charge, toCharge, false});
        c->addTransition({charge, idle, toIdle, true});
        c->addBehaviour(arrival, [] { return std::make_unique<DidaZazivoArrivalBehaviour>(); });
        c->addBehaviour(idle, [timer] {
            auto b = std::make_unique<DidaZazivoIdleBehaviour>();
            b->timer = timer;
            return b;
        });
        c->addBehaviour(charge, [] { return std::make_unique<DidaZazivoChargeBehaviour>(); });
        eng::World::BuildScope scope(world);
        auto& a = makeObject("Zazivo").addComponent<eng::anim::Animator>();
        a.controller = c;
        return a;
    }

    // The states of `frames` frames, one letter each: A, I or C.
    std::string play(eng::anim::Animator& a, int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            stepFrames(1);
            out += a.currentStateName().front();
        }
        return out;
    }

    // How many frames each visit to the idle state lasted.
    static std::vector<int> idleVisits(const std::string& states) {
        std::vector<int> out;
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i] == 'I' && (i == 0 || states[i - 1] != 'I'))
                out.push_back(static_cast<int>(states.find_first_not_of('I', i) - i));
        return out;
    }
};

TEST_P(ZazivoCycle, ASpentTimerChargesAtOnceAfterArrivingAndAfterEveryCharge) {
    eng::anim::Animator& a = build(GetParam());
    const std::vector<int> visits = idleVisits(play(a, 240));
    ASSERT_GE(visits.size(), 3u);
    // The idle state sets "charge" on its first frame; the charge comes the frame after.
    for (int frames : visits)
        EXPECT_EQ(frames, 1);
}

INSTANTIATE_TEST_SUITE_P(SpentTimers, ZazivoCycle, testing::Values(0.0f, -2.0f));

TEST_F(ZazivoCycle, TheFirstRestIsTheOnlyOne) {
    eng::anim::Animator& a = build(1.0f);
    const std::vector<int> visits = idleVisits(play(a, 300));
    ASSERT_GE(visits.size(), 3u);
    EXPECT_NEAR(visits[0], 61, 1); // a second of countdown, then the frame that sets "charge"
    for (std::size_t i = 1; i < visits.size(); ++i)
        EXPECT_EQ(visits[i], 1);
    EXPECT_LE(a.behaviour<DidaZazivoIdleBehaviour>()->timer, 0.0f);
}

// The boss bar follows a boss's main body, and counts it when it goes at 0 hit points.
class BossBar : public SceneFixture {
protected:
    BossBar() {
        eng::World::BuildScope scope(world);
        eng::GameObject& canvas = makeObject("Canvas");
        hud = &makeObject("HUD", &canvas);
        BossHealthBar::build(world, canvas, *hud);
    }

    Health& boss() {
        eng::World::BuildScope scope(world);
        eng::GameObject& b = makeObject("Boss");
        b.setTag("Enemies");
        auto& h = b.addComponent<Health>();
        h.MaxHealth = 10;
        b.addComponent<BossLife>().englishName = "DOZEZAR";
        return h;
    }

    BossHealthBar* bar() const { return world.findObjectOfType<BossHealthBar>(); }
    eng::GameObject* hud = nullptr;
};

TEST_F(BossBar, ShowsTheBossWhileItLivesAndCountsItsDeath) {
    Health& h = boss();
    stepFrames(2);
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->panel->activeSelf());
    h.TakeDamage(4);
    stepFrames(1);
    EXPECT_FLOAT_EQ(bar()->fill->fillAmount, 0.6f);
    hud->setActive(false); // the end screen is up
    stepFrames(1);
    EXPECT_FALSE(bar()->panel->activeSelf());
    hud->setActive(true);
    h.TakeDamage(6);
    stepFrames(1);
    EXPECT_EQ(bar()->bossesDefeated, 1);
    EXPECT_FALSE(bar()->panel->activeSelf());
}

TEST_F(BossBar, ALaterBossTakesTheBarOver) {
    Health& first = boss();
    stepFrames(2);
    Health& second = boss();
    stepFrames(2);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->followed(), &second.gameObject());
    first.TakeDamage(5);
    stepFrames(1);
    EXPECT_FLOAT_EQ(bar()->fill->fillAmount, 1.0f) << "the bar shows the later boss";
    second.TakeDamage(2);
    stepFrames(1);
    EXPECT_FLOAT_EQ(bar()->fill->fillAmount, 0.8f);
}

TEST_F(BossBar, ABossThatGoesAliveIsNotCounted) {
    Health& h = boss();
    stepFrames(2);
    world.destroy(h.gameObject()); // escaped, or closed with its scene
    stepFrames(1);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->bossesDefeated, 0);
}

} // namespace
