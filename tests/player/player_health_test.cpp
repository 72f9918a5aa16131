// The ship's hit points: hits, the damage effect, rams both ways, death and the game over.
#include <gtest/gtest.h>

#include <string>

#include "audio/audio_controller.hpp"
#include "audio/audio_fade.hpp"
#include "content/player_kit.hpp"
#include "enemies/damage_by_collision.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/store/preference_store.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "ship_fixture.hpp"

using eng::GameObject;
using eng::Vec3;

namespace {

// Builds the chosen ship with the level objects its death needs, hurts it through TakeDamage or by
// placing enemies on it, and reads back hit points, effects, sound and run state. build() fills
// the store before making the ship and steps one frame before fetching the health, so the tests
// meet a ship that has started. Effects are counted by name: explosions among the world's root
// objects, damage effects among the ship's children.
class ShipHealth : public ShipFixture {
protected:
    void SetUp() override { build(true); }

    // The level's ship (Chariot of the Gods, 20 hit points), optionally with the level music.
    void build(bool withMusic) {
        store().setInt(keys::character, 2);
        store().setInt(keys::structure, 20);
        {
            eng::World::BuildScope scope(world);
            GameObject& control = makeObject("LevelInitialization");
            init = &control.addComponent<LevelInitialization>();
            control.addComponent<VictoryConditions>(); // what the level end reads
            if (withMusic) {
                GameObject& audio = makeObject("AudioManager");
                music = &audio.addComponent<eng::AudioSource>();
                music->clip = eng::AudioClip::silent("Level", 120.0);
                music->loop = true;
                audio.addComponent<audioController>();
                audio.addComponent<audioFade>();
            }
            makeObject("Level End").addComponent<levelEnd>();
            player = &content::buildPlayer(world, *init);
        }
        stepFrames(1);
        health = player->getComponent<PlayerHealth>();
    }

    // An explosion already marked for destruction can still be among the roots, so it is left out
    // of the count.
    int explosions() const {
        int n = 0;
        for (GameObject* o : world.rootObjects())
            n += o->name() == content::kShipExplosion && !o->destroyPending();
        return n;
    }
    int damageEffects() const {
        int n = 0;
        for (const eng::Transform* c : player->transform().children())
            n += c->gameObject().name() == content::kShipDamage;
        return n;
    }
    // An enemy touching the ship from the next physics step on.
    Health& rammer(int maxHealth, bool fullDamageOnHit) {
        // Placed right on the ship, so the two colliders overlap without any flight.
        Health& e = enemy(player->transform().position(), maxHealth);
        e.gameObject().addComponent<DamageByCollision>().fullDamageOnHit = fullDamageOnHit;
        return e;
    }

    LevelInitialization* init = nullptr;
    eng::AudioSource* music = nullptr;
    GameObject* player = nullptr;
    PlayerHealth* health = nullptr;
};

TEST_F(ShipHealth, TheHullIsTheStructureAttribute) {
    EXPECT_EQ(health->MaxHealth, 20);
    EXPECT_EQ(health->CurrentHealth, 20);
    EXPECT_FALSE(health->isDead);
}

// The killing hit leaves zero, not a negative number: 35 taken from 20 gives 0, not -15.
struct HitCase {
    int damage;
    int healthLeft;
    bool dead;
};

class OneHit : public ShipHealth, public ::testing::WithParamInterface<HitCase> {};

TEST_P(OneHit, KillsWhenNoHitPointIsLeft) {
    const HitCase& c = GetParam();
    health->TakeDamage(c.damage);
    EXPECT_EQ(health->CurrentHealth, c.healthLeft);
    EXPECT_EQ(health->isDead, c.dead);
    EXPECT_EQ(explosions(), c.dead ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, OneHit,
                         ::testing::Values(HitCase{19, 1, false}, HitCase{20, 0, true},
                                           HitCase{35, 0, true}));

TEST_F(ShipHealth, HitsAfterDeathStillCountButDoNotKillAgain) {
    health->TakeDamage(20);
    ASSERT_TRUE(health->isDead);
    // Taken after the killing hit, so that the check below counts only what the second hit adds.
    const int effects = damageEffects();
    auto* source = player->getComponent<eng::AudioSource>();
    // Silenced first, so that a playing source afterwards can only come from the next hit.
    source->stop();

    health->TakeDamage(5);
    EXPECT_TRUE(source->isPlaying()); // the hit sound
    EXPECT_EQ(damageEffects(), effects + 1);
    // The floor at zero belongs to the killing hit alone; on a wreck the count runs on, 0 - 5 =
    // -5.
    EXPECT_EQ(health->CurrentHealth, -5);
    EXPECT_EQ(explosions(), 1);
}

TEST_F(ShipHealth, TheDamageEffectShowsAtOrBelowThreeQuartersOfTheHull) {
    struct Case {
        int max, current;
        bool shows;
    };
    // 15 of 20 and 3 of 4 are exactly three quarters and show the effect; 16 of 20 is just above
    // and does not. A negative count shows it too.
    const Case cases[] = {{20, 20, false}, {20, 16, false}, {20, 15, true}, {20, 1, true},
                          {3, 3, false},   {4, 3, true},    {3, 2, true},   {20, -5, true}};
    auto* effect = player->getComponent<PlayerVisualDamage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.max));
        health->MaxHealth = c.max;
        health->CurrentHealth = c.current;
        // Effects from earlier cases stay on the ship, so each case compares with the count just
        // before it.
        const int before = damageEffects();
        effect->InstantiateParticle();
        EXPECT_EQ(damageEffects(), before + (c.shows ? 1 : 0));
    }
}

TEST_F(ShipHealth, TheDamageEffectIsJudgedOnTheHitPointsBeforeTheHit) {
    // The first hit is judged at 20 of 20 and shows nothing; the next two are judged at 10 and 9,
    // and each adds one effect.
    health->TakeDamage(10); // from full to half: no effect yet
    EXPECT_EQ(damageEffects(), 0);
    health->TakeDamage(1);
    health->TakeDamage(1);
    EXPECT_EQ(damageEffects(), 2);
}

TEST_F(ShipHealth, ARamHurtsBothTheShipAndTheEnemy) {
    // The ship loses the enemy's health from before the ram, or half of it rounded down: 7 / 2 = 3
    // and 25 / 2 = 12. The enemy loses 20, so one with 25 is left with 5.
    struct Case {
        int enemyHealth;
        bool fullDamageOnHit;
        int shipLoses;
        int enemyLeft; // after taking the ship's full 20; 0 means destroyed
    };
    for (const Case& c : {Case{7, false, 3, 0}, Case{7, true, 7, 0}, Case{25, false, 12, 5},
                          Case{15, true, 15, 0}}) {
        SCOPED_TRACE(std::to_string(c.enemyHealth) + (c.fullDamageOnHit ? " full" : " half"));
        health->CurrentHealth = 20;
        // A Ref and not a plain reference, because it tests false once the enemy has been
        // destroyed.
        const eng::Ref<Health> e = &rammer(c.enemyHealth, c.fullDamageOnHit);
        // The enemy with 25 survives and goes on touching the ship through these frames, yet the
        // ship loses its 12 only once.
        stepFrames(3);
        EXPECT_EQ(health->CurrentHealth, 20 - c.shipLoses);
        if (c.enemyLeft == 0) {
            EXPECT_FALSE(e);
        } else {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->CurrentHealth, c.enemyLeft);
            // A survivor is moved away, and given a frame to part, so that it does not take part
            // in the next case.
            e->transform().setPosition({30, kHeight, 30});
            stepFrames(1);
        }
    }
    EXPECT_FALSE(health->isDead);
}

TEST_F(ShipHealth, OnlyEnemiesRam) {
    enemy(player->transform().position(), 7, 0.5f, "Untagged");
    stepFrames(3);
    EXPECT_EQ(health->CurrentHealth, 20);
}

TEST_F(ShipHealth, DeathHidesTheShipPlaysTheDeathSoundAndEndsTheLevelLater) {
    const Vec3 at = player->transform().position();
    health->TakeDamage(25);
    ASSERT_TRUE(health->isDead);
    // Index 2 is the model of the character that build() chose.
    EXPECT_FALSE(init->characterObjIndex[2]->activeSelf());
    ASSERT_EQ(explosions(), 1);
    for (GameObject* o : world.rootObjects())
        if (o->name() == content::kShipExplosion)
            shiptest::expectNear(o->transform().position(), at);
    ASSERT_TRUE(music->clip);
    // The level music's own source now holds the death clip, and it no longer loops.
    EXPECT_EQ(music->clip->name, "Death");
    EXPECT_FALSE(music->loop);
    ASSERT_TRUE(runState(world).isEnabledBool);

    // The game over must fall between 2.7 and 2.85 seconds after the death, and the explosion must
    // be gone by then.
    stepSeconds(2.7);
    EXPECT_FALSE(runState(world).gameOver);
    EXPECT_TRUE(runState(world).isEnabledBool);
    stepSeconds(0.15);
    EXPECT_TRUE(runState(world).gameOver);
    EXPECT_FALSE(runState(world).isEnabledBool); // the level end ran
    EXPECT_EQ(explosions(), 0);
}

TEST_F(ShipHealth, APausedRunHoldsTheWaitForTheGameOver) {
    health->TakeDamage(25);
    // The wait runs on scaled time: five seconds at scale 0 bring no game over, and it comes
    // within 2.85 seconds of play after that.
    world.setTimeScale(0);
    stepSeconds(5.0);
    EXPECT_FALSE(runState(world).gameOver);
    world.setTimeScale(1);
    stepSeconds(2.85);
    EXPECT_TRUE(runState(world).gameOver);
}

// Leaves out the whole audio object, so music stays null and the death has no level music to
// replace.
class ShipHealthWithoutMusic : public ShipHealth {
protected:
    void SetUp() override { build(false); }
};

TEST_F(ShipHealthWithoutMusic, TheGameOverStillFollows) {
    health->TakeDamage(25);
    stepSeconds(2.85);
    EXPECT_TRUE(runState(world).gameOver);
}

} // namespace
