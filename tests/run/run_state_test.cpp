// The run's state belongs to its world: kept across the world's scene loads, unseen by any other.
#include <gtest/gtest.h>

#include "outcome/score.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "run/run_state.hpp"
#include "support/scene_fixture.hpp"

namespace {

class RunStateScenes : public SceneFixture {
protected:
    RunStateScenes() {
        auto& scenes = eng::scenes(world);
        // A level whose score object starts the run's count afresh, and a menu that does not.
        level = scenes.add(
            {"Level",
             [](eng::World& w) { w.createObject("ScoreManager").addComponent<ScoreSystem>(); },
             {}});
        menu = scenes.add({"Menu", [](eng::World& w) { w.createObject("Title"); }, {}});
    }
    int level = 0, menu = 0;
};

TEST_F(RunStateScenes, OutlivesTheScenesOfItsWorld) {
    eng::scenes(world).loadNow(world, level);
    stepFrames(1);
    runState(world).aScore = 7;
    runState(world)._character = 4;
    eng::scenes(world).loadNow(world, menu);
    stepFrames(1);
    EXPECT_EQ(runState(world).aScore, 7) << "the stones stay counted until the next level";
    EXPECT_EQ(runState(world)._character, 4);
    eng::scenes(world).loadNow(world, level);
    stepFrames(1);
    EXPECT_EQ(runState(world).aScore, 0) << "the next level's score object starts it again";
}

TEST_F(RunStateScenes, AnotherWorldStartsFresh) {
    runState(world).aScore = 7;
    runState(world).gamePaused = true;
    runState(world).m_LoadData = "Level01";
    eng::World other;
    const RunState& fresh = runState(other);
    EXPECT_EQ(fresh.aScore, 0);
    EXPECT_FALSE(fresh.gamePaused);
    EXPECT_TRUE(fresh.m_LoadData.empty());
    EXPECT_EQ(&runState(world), &runState(world)) << "one run state per world";
    EXPECT_NE(&fresh, &runState(world));
}

} // namespace
