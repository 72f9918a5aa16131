// The end of a run in the first level's scene: its stone counter, its end screen and what the
// run leaves in the store.
#include <gmock/gmock.h>

#include "content/drop_templates.hpp"
#include "enemies/health.hpp"
#include "flow_fixture.hpp"
#include "interface/translate_text.hpp"
#include "outcome/score.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

namespace {

// Works on the real level scene: startRun has to come first, since end() and quotas() look up
// objects that exist only once the level is loaded. Tests then set counters directly instead of
// playing the level through.
class Level01End : public FlowFixture {
protected:
    // Past the ready panel.
    void startRun() {
        load("Level01");
        frames(1);
        world.find("Canvas/ReadyPanel/ReadyButton")->getComponent<eng::Button>()->click();
        frames(1);
    }
    std::string text(const char* path) {
        eng::GameObject* o = world.find(path);
        // A missing object gives a marked text with its path, so the failed comparison names what
        // was not found.
        return o ? o->getComponent<eng::Text>()->text : "<missing " + std::string(path) + ">";
    }
    levelEnd& end() { return on<levelEnd>("Level End"); }
    VictoryConditions& quotas() { return on<VictoryConditions>("LevelInitialization"); }
};

TEST_F(Level01End, DroppedStonesFlyToTheShipAndTheCounterShowsThem) {
    startRun();
    EXPECT_EQ(text("Canvas/HUD/RuvuruzavText"), "0");
    eng::GameObject* ship = world.findWithTag("Player");
    ASSERT_NE(ship, nullptr);
    const eng::Vec3 at = ship->transform().position() + eng::Vec3{2, 0, 8};
    eng::GameObject& enemy =
        world.instantiate(*world.templates().find("DidaRaider"), at, eng::Quat::identity());
    frames(1);
    // Read before the damage, as the enemy may be gone after it.
    const int drops = enemy.getComponent<Health>()->ruvuruzavsNumber;
    ASSERT_GT(drops, 0);
    enemy.getComponent<Health>()->TakeDamage(1000);
    frames(1);
    EXPECT_EQ(world.find("/MovingObject/CollectibleContainer")->transform().childCount(),
              static_cast<std::size_t>(drops));
    // Three seconds at 60 frames a second, time for the stones to reach the ship and be counted.
    frames(3 * 60);
    EXPECT_EQ(runState(world).aScore, drops * content::kStoneValue);
    EXPECT_EQ(text("Canvas/HUD/RuvuruzavText"), std::to_string(runState(world).aScore));
}

TEST_F(Level01End, AWonNormalRunUnlocksLevel02AndKeepsItsRecord) {
    startRun();
    // One star at 50, three at 112: 60 kills are 53.6 % of the way.
    ASSERT_EQ(quotas().v_NormalQuota1S, 50);
    ASSERT_EQ(quotas().v_NormalQuota3S, 112);
    // Lies between the two quotas, so the run is won without reaching three stars.
    quotas().victoryCount = 60;
    end().CompleteLevel();
    EXPECT_EQ(store().getInt("Level02"), 1);
    EXPECT_EQ(store().getInt("Level01_"), 60);
    // 60 / 112 is 0.5357, which is stored rounded as 54 and not cut to 53.
    EXPECT_EQ(store().getInt("Level01_BestScore"), 54);
    frames(1);
    EXPECT_EQ(text("Canvas/EndPanel/GameState"), "VICTOIRE");
    EXPECT_EQ(text("Canvas/EndPanel/EnemyKilledText"), "54 %");
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(Level01End, AFailureFreezesTheRunAndTheMenuButtonCreditsItsStones) {
    store().setInt(keys::count, 5);
    startRun();
    runState(world).aScore = 37;
    // The last enemy gone with no kills: the victory track, then the failed end screen.
    end().LevelIsCompleted();
    // LevelIsCompleted does not end the run at once: vDuration seconds pass first, taken here at
    // 60 frames a second with two frames to spare.
    frames(static_cast<int>(end().vDuration * 60) + 2);
    ASSERT_TRUE(end().hasEnded());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_FALSE(world.find("Canvas/HUD"));
    // Frames go on while timeScale is 0; the end screen's texts are read after one more of them.
    frames(1);
    EXPECT_EQ(text("Canvas/EndPanel/GameState"), "MISSION ÉCHOUÉE");
    EXPECT_EQ(text("Canvas/EndPanel/RuvuruzavFigure"), "37");
    EXPECT_EQ(text("Canvas/EndPanel/EnemyKilledText"), "0 %");
    EXPECT_EQ(text("Canvas/EndPanel/EndMenuButton/Text"), "Menu principal");
    EXPECT_FALSE(store().hasKey("Level02"));
    // The 37 stones are not credited yet; that waits for the menu button, after which 5 + 37 gives
    // 42.
    EXPECT_EQ(store().getInt(keys::count), 5);

    world.find("Canvas/EndPanel/EndMenuButton")->getComponent<eng::Button>()->click();
    // The menu's music is decoded behind the loading screen, a second of it a frame.
    for (int i = 0; i < 300 && eng::scenes(world).activeScene() != "MainMenu"; ++i)
        frames(1);
    // The loop gives up after 300 frames, so a menu that never comes fails here instead of hanging
    // the test.
    EXPECT_EQ(eng::scenes(world).activeScene(), "MainMenu");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(runState(world).gamePaused);
    EXPECT_EQ(store().getInt(keys::count), 42);
}

} // namespace
