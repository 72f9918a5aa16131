// The pulses of vibration the game asks of the device: a short one on a hit taken, a strong one
// on the ship's death and a boss's defeat, none with "Vibrations" off.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/boss_life.hpp"
#include "enemies/health.hpp"
#include "flow_fixture.hpp"
#include "platform/core/application.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "run/haptics.hpp"
#include "run/store_keys.hpp"

namespace {

// Records the length of each pulse the application hands to its vibrator and compares the list
// with the game's two kinds of pulse. SetUp installs the recorder before Level01 loads, then
// presses the ready button so that the run is under way. The tests wound the ship or call
// defeatBoss(), and the list keeps growing through a test, so later checks count the earlier
// pulses too.
class Vibrations : public FlowFixture {
protected:
    void SetUp() override {
        eng::application(world).setVibrator(
            [this](const eng::Application::Pulse& p) { pulses.push_back(p.milliseconds); });
        load("Level01");
        frames(1);
        on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
        frames(2);
    }
    PlayerHealth& ship() { return *world.findWithTag("Player")->getComponent<PlayerHealth>(); }
    // A defeat here is a boss destroyed with no health left. One frame runs while it is whole, and
    // the last one carries out the destruction that destroy() asked for.
    void defeatBoss() {
        eng::GameObject& boss = world.createObject("TestBoss");
        auto& health = boss.addComponent<Health>();
        health.MaxHealth = 10;
        health.CurrentHealth = 10;
        boss.addComponent<BossLife>();
        frames(1);
        health.CurrentHealth = 0;
        world.destroy(boss);
        frames(1);
    }

    std::vector<int> pulses; // their lengths, in the order asked
};

TEST_F(Vibrations, AHitPulsesShortlyADeathAndABossStrongly) {
    ship().TakeDamage(1);
    ASSERT_EQ(pulses, std::vector<int>{haptics::kHit.milliseconds});
    ship().TakeDamage(ship().CurrentHealth);
    EXPECT_EQ(pulses, (std::vector<int>{haptics::kHit.milliseconds, haptics::kHeavy.milliseconds}))
        << "the killing hit is the death's pulse alone";
    ship().TakeDamage(1);
    EXPECT_EQ(pulses.size(), 2u) << "a wreck takes no more hits";
    defeatBoss();
    EXPECT_EQ(pulses.back(), haptics::kHeavy.milliseconds);
    // One hit, one death and one boss make three.
    EXPECT_EQ(pulses.size(), 3u);
    EXPECT_GT(haptics::kHeavy.strength, haptics::kHit.strength);
}

TEST_F(Vibrations, NoneWhileTheOptionIsOff) {
    // Set after the level has loaded, so the option must count in a run already under way.
    store().setInt(keys::vibrations, 0);
    ship().TakeDamage(1);
    ship().TakeDamage(ship().CurrentHealth);
    defeatBoss();
    EXPECT_TRUE(pulses.empty());
    EXPECT_EQ(eng::application(world).vibrations(), 0);
}

} // namespace
