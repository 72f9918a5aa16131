/*
 * Checks how a world's scene manager swaps scenes, both at once and in the background. The fixture
 * registers its scenes with callbacks that count their own runs, and each test moves time on with
 * frame(), one world step, before looking at the objects, counters and progress. A load asked for
 * during a frame takes effect when that frame is stepped. A background load first works through
 * its steps, which share the first 0.9 of the bar, and the rest comes when the new scene is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"

namespace {

// Two scenes, each with one object named after it; "Big" needs three loading steps.
class SceneLoading : public ::testing::Test {
protected:
    // Build indices follow the order of the add calls, so "Menu" is 0 and "Big" is 1. loadNow
    // builds the menu without a frame, so each test starts with MenuObject present and both
    // counters at 0.
    SceneLoading() {
        auto& s = eng::scenes(world);
        s.add({"Menu", [](eng::World& w) { w.createObject("MenuObject"); }, {}});
        s.add({"Big",
               [this](eng::World& w) {
                   w.createObject("BigObject");
                   ++bigBuilds;
               },
               {[this](eng::World&) { ++steps; }, [this](eng::World&) { ++steps; },
                [this](eng::World&) { ++steps; }}});
        s.loadNow(world, 0);
    }
    void frame() { world.step(1.0 / 60); }

    eng::World world;
    int steps = 0;
    int bigBuilds = 0;
};

TEST_F(SceneLoading, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    eng::GameObject& keeper = world.createObject("Keeper");
    world.dontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can still be asked after the frame,
    // when a bare pointer would dangle.
    eng::Ref<eng::GameObject> menuObject = world.find("MenuObject");

    ASSERT_TRUE(eng::scenes(world).load("Big"));
    EXPECT_TRUE(menuObject) << "nothing changes before the frame ends";
    frame();
    EXPECT_FALSE(menuObject);
    EXPECT_NE(world.find("BigObject"), nullptr);
    EXPECT_NE(world.find("Keeper"), nullptr);
    EXPECT_EQ(eng::scenes(world).activeScene(), "Big");
    EXPECT_EQ(eng::scenes(world).activeBuildIndex(), 1);
}

// A load prepared ahead (the menu's launch waits for its sound) does its steps while the scene
// before stays, builds nothing and holds no launch back; the load asked for later goes on from
// there, each step run once.
TEST_F(SceneLoading, APreparedLoadWorksAheadAndTheLaterLoadTakesItOver) {
    eng::SceneManager& s = eng::scenes(world);
    s.prepare("Big");
    s.prepare("Big"); // once
    // One loading step runs per frame, so two frames do two of the three, and the repeated prepare
    // adds none.
    frame();
    frame();
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.loading());
    // The third step runs within these frames; the others find nothing left to do.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(s.activeScene(), "Menu") << "a prepared load builds nothing by itself";
    EXPECT_EQ(bigBuilds, 0);
    auto load = s.loadAsync("Big");
    ASSERT_TRUE(load);
    EXPECT_TRUE(s.loading());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "its steps were done ahead";
    frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(s.activeScene(), "Big");
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(bigBuilds, 1);
}

TEST_F(SceneLoading, PreparingAnotherSceneDropsALoadNobodyAskedFor) {
    eng::SceneManager& s = eng::scenes(world);
    s.prepare("Big");
    frame();
    // "Menu" has no steps of its own, so steps stays at the 1 that "Big" reached. Had its load
    // gone on, three more frames would have brought it to 3.
    s.prepare("Menu");
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(steps, 1) << "the dropped load worked on";
}

TEST_F(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto load = eng::scenes(world).loadAsync("Big");
    ASSERT_TRUE(load);
    // Without this the third frame would run the last step and build the scene at once. Held back,
    // the bar goes 1/3, 2/3 and 3/3 of 0.9 and then stands still.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        frame();
        progress.push_back(load->progress());
    }
    EXPECT_THAT(progress, ::testing::Pointwise(::testing::FloatNear(1e-6f),
                                               std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(world.find("MenuObject"), nullptr);
    EXPECT_EQ(steps, 3);

    load->allowSceneActivation = true;
    frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.find("MenuObject"), nullptr);
    EXPECT_EQ(bigBuilds, 1);
}

TEST_F(SceneLoading, AStepThatTellsItsShareMovesTheBarAsItGoes) {
    // Four calls: a quarter, then a step back (ignored), then half, then done.
    const std::vector<float> shares = {0.25f, 0.1f, 0.5f, 1.0f};
    std::size_t calls = 0;
    // A step that returns a float is called again each frame until it returns 1, while one that
    // returns nothing is done after a single call. The first captures locals by reference, so they
    // must outlive its last call.
    eng::scenes(world).add(
        {"Long",
         [](eng::World& w) { w.createObject("LongObject"); },
         {[&](eng::World&) { return shares[calls++]; }, [this](eng::World&) { ++steps; }}});
    auto load = eng::scenes(world).loadAsync("Long");
    std::vector<float> progress;
    // The cap of ten frames turns a load that does not finish into a failed comparison instead of
    // an endless loop.
    while (!load->isDone() && progress.size() < 10) {
        frame();
        progress.push_back(load->progress());
    }
    EXPECT_THAT(progress,
                ::testing::Pointwise(::testing::FloatNear(1e-6f),
                                     std::vector<float>{0.1125f, 0.1125f, 0.225f, 0.45f, 1.0f}));
    EXPECT_EQ(calls, 4u);
    EXPECT_EQ(steps, 1);
    EXPECT_NE(world.find("LongObject"), nullptr);
}

TEST_F(SceneLoading, ReloadBuildsTheActiveSceneAgain) {
    eng::Ref<eng::GameObject> before = world.find("MenuObject");
    eng::scenes(world).reloadActive();
    frame();
    EXPECT_FALSE(before);
    EXPECT_NE(world.find("MenuObject"), nullptr);
    // A count of 1 shows that the old object went and did not stay beside the new one.
    EXPECT_EQ(world.liveObjectCount(), 1u);
}

TEST_F(SceneLoading, UnknownScenesAreRefusedWithAWarning) {
    eng::log::Capture log;
    EXPECT_FALSE(eng::scenes(world).load("Nowhere"));
    // Only indices 0 and 1 are registered. Each of the three refused calls gives one warning, and
    // the frame below shows that none of them left a load waiting.
    EXPECT_FALSE(eng::scenes(world).load(7));
    EXPECT_EQ(eng::scenes(world).loadAsync("Nowhere"), nullptr);
    EXPECT_EQ(log.warnings().size(), 3u);
    frame();
    EXPECT_NE(world.find("MenuObject"), nullptr);
}

} // namespace
