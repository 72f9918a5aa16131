// Hit points and kill credit from the designer's data saturate at the int range instead of
// wrapping: a huge hit never heals, a huge heal never kills, and the kill count never turns
// negative.
#include <gtest/gtest.h>

#include <climits>

#include "enemies/health.hpp"
#include "level_fixture.hpp"
#include "outcome/victory_conditions.hpp"
#include "player/player_health.hpp"

namespace {

// Pushes TakeDamage and the kill count to the ends of the int range, where plain addition or
// subtraction would overflow. Each case runs the same numbers through an enemy's Health and a
// ship's PlayerHealth, setting hit points after a frame has started the component.
class HealthRange : public LevelFixture {};

TEST_F(HealthRange, HitPointsSaturate) {
    build(0);
    struct Case {
        const char* label;
        int health;
        int damage;
        int left; // -1: dead
    };
    // Exact results lie outside int here: 10 - INT_MIN is above INT_MAX, and INT_MIN + 5 - INT_MAX
    // is below INT_MIN.
    const Case cases[] = {
        {"heal past the top", INT_MAX - 1, -5, INT_MAX},
        {"most negative damage", 10, INT_MIN, INT_MAX},
        {"largest damage", INT_MIN + 5, INT_MAX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        eng::GameObject& drone = world.instantiate(*world.templates().find("Drone"));
        auto& enemy = *drone.getComponent<Health>();
        stepFrames(1);
        enemy.CurrentHealth = c.health;
        enemy.TakeDamage(c.damage);
        if (c.left < 0) {
            EXPECT_TRUE(drone.destroyPending());
        } else {
            EXPECT_EQ(enemy.CurrentHealth, c.left);
        }

        eng::GameObject& ship = makeObject("Ship");
        auto& player = ship.addComponent<PlayerHealth>();
        stepFrames(1);
        player.CurrentHealth = c.health;
        player.damageTaken = INT_MAX - 1;
        player.TakeDamage(c.damage);
        if (c.left >= 0) {
            EXPECT_EQ(player.CurrentHealth, c.left);
        }
        // The tally saturates only upwards. From INT_MAX - 1, damage of 5 or more would overflow,
        // while INT_MIN brings it to -2, so healing lowers it. The condition also keeps this sum
        // within int.
        EXPECT_EQ(player.damageTaken, c.damage > 1 ? INT_MAX : INT_MAX - 1 + c.damage);
        world.destroy(ship);
    }
}

TEST_F(HealthRange, KillCreditSaturates) {
    build(0);
    victory->victoryCount = INT_MAX - 1;
    eng::GameObject& drone = world.instantiate(*world.templates().find("Drone"));
    stepFrames(1);
    // One kill worth INT_MAX on top of INT_MAX - 1 must stop at INT_MAX.
    drone.getComponent<Health>()->victoryCountValue = INT_MAX;
    drone.getComponent<Health>()->TakeDamage(100);
    EXPECT_EQ(victory->victoryCount, INT_MAX);
}

} // namespace
