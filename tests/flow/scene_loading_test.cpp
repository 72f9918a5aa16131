// Loading behind a loading screen: the shown progress, the start-up load and the "Loader".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_content.hpp"
#include "flow/scene_loading.hpp"
#include "platform/core/log.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"
#include "support/scene_fixture.hpp"

namespace {

TEST(LoadProgress, IsShownAsAShareOfNinetyPercent) {
    struct Case {
        float progress;
        float bar;
        const char* text;
    };
    // The bar shows progress / 0.9, rounded to hundredths and clamped to 0..1. So 0.3 gives 0.333
    // and reads 33%, 0.89 gives 0.989 and reads 99%, while 1.0 would give 1.11 and stays at 100%.
    const Case cases[] = {{0.0f, 0.0f, "0%"},   {0.3f, 0.33f, "33%"}, {0.45f, 0.5f, "50%"},
                          {0.9f, 1.0f, "100%"}, {1.0f, 1.0f, "100%"}, {-0.2f, 0.0f, "0%"},
                          {0.89f, 0.99f, "99%"}};
    for (const Case& c : cases) {
        eng::World world;
        auto& bar = world.createObject("Bar").addComponent<eng::Slider>();
        auto& text = world.createObject("Text").addComponent<eng::Text>();
        LevelLoad::showProgress(c.progress, &bar, &text);
        EXPECT_FLOAT_EQ(bar.value(), c.bar) << c.progress;
        EXPECT_EQ(text.text, c.text) << c.progress;
    }
}

// Every one of the 101 shares reads as its whole number, with no float noise ("15%", not
// "15.000001%").
TEST(LoadProgress, EveryShareReadsAsAWholeNumber) {
    eng::World world;
    auto& text = world.createObject("Text").addComponent<eng::Text>();
    for (int k = 0; k <= 100; ++k) {
        // Runs the scale backwards from the wanted share: k = 15 gives 0.135, which must read
        // "15%".
        const float progress = 0.9f * static_cast<float>(k) / 100.0f;
        // A null bar is allowed; the text is still written.
        LevelLoad::showProgress(progress, nullptr, &text);
        EXPECT_EQ(text.text, std::to_string(k) + "%") << progress;
    }
}

// The start-up scene, a menu, the game's "Loader", and a target that needs three loading steps.
class Loading : public SceneFixture {
protected:
    // The order of the add calls sets the scene numbers the tests use: Startup 0, Menu 1, Loader
    // 2, Target 3. Inserting a scene before another shifts them.
    Loading() {
        auto& s = eng::scenes(world);
        s.add({"Startup", content::buildStartup, {}});
        s.add({"Menu", [](eng::World& w) { w.createObject("MenuObject"); }, {}});
        s.add({"Loader", content::buildLoader, {}});
        auto step = [this](eng::World&) { ++steps; };
        s.add(
            {"Target", [](eng::World& w) { w.createObject("TargetObject"); }, {step, step, step}});
    }
    std::string active() { return eng::scenes(world).activeScene(); }
    // Call it while the loading screen is shown: find returns null for the hidden screen, and the
    // result is dereferenced unchecked.
    std::string percent() {
        return world.find("Canvas/LoadingScreen/ProgressText")->getComponent<eng::Text>()->text;
    }
    // Counts the Target's loading steps that have run, so a skipped or repeated step shows.
    int steps = 0;
};

TEST_F(Loading, StartingTheGameLandsInSceneNumberOne) {
    eng::scenes(world).loadNow(world, 0);
    stepFrames(2);
    EXPECT_EQ(active(), "Menu");
}

TEST_F(Loading, TheStartUpSceneLoadsAnotherNumberWhenToldBehindItsScreen) {
    eng::scenes(world).loadNow(world, 0);
    // loadNow builds the scene at once, but the load behind the screen starts with the first
    // frame, so the number can still be changed here.
    world.find("GameInitialization")->getComponent<GameInitialization>()->m_SceneIndex = 3;
    EXPECT_EQ(world.find("Canvas/LoadingScreen"), nullptr) << "hidden until a load starts";
    stepFrames(1);
    EXPECT_NE(world.find("Canvas/LoadingScreen"), nullptr);
    // Enough frames for the Target's three loading steps and the switch.
    stepFrames(5);
    EXPECT_EQ(active(), "Target");
}

TEST_F(Loading, TheLoaderHoldsTheSwitchUntilItsBarShowsAHundredPercent) {
    // Set before the Loader is built, since it names the scene the Loader is to load.
    LoadingData::m_LoadData(world) = "Target";
    eng::scenes(world).loadNow(world, 2);
    std::vector<float> bar;
    // Attached before the first frame, so that no change of the bar is missed.
    world.find("Canvas/LoadingScreen/ProgressBar")
        ->getComponent<eng::Slider>()
        ->onValueChanged.addListener([&bar](float v) { bar.push_back(v); });
    int frames = 0;
    // The limit of 10 makes a Loader that never switches fail the test instead of hanging it.
    for (; frames < 10 && active() == "Loader"; ++frames) {
        stepFrames(1);
        // The second frame has finished one step of three: progress 0.3, shown as 0.3 / 0.9 = 33%.
        // The third frame shows 67% and the fourth 100%, which is why the loop ends with frames at
        // 4.
        if (frames == 1) {
            EXPECT_EQ(percent(), "33%");
        }
    }
    EXPECT_EQ(active(), "Target");
    EXPECT_EQ(steps, 3);
    // A step a frame; 100 % is drawn in the frame at whose end the target replaces the Loader.
    EXPECT_EQ(bar, (std::vector<float>{0.33f, 0.67f, 1.0f}));
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(LoadingData::m_LoadData(world), "Target") << "kept until the next level start";
}

TEST_F(Loading, ALoaderToldOfNoSceneWarnsAndGoesBackToTheMenu) {
    // No scene of this name was added, so the Loader has nothing to load and falls back to the
    // menu.
    LoadingData::m_LoadData(world) = "Level99";
    eng::log::Capture log;
    eng::scenes(world).loadNow(world, 2);
    stepFrames(3);
    EXPECT_EQ(active(), "Menu");
    // Stops here on any other count, as the next line reads the first warning.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Level99"), std::string::npos) << log.warnings()[0];
}

} // namespace
