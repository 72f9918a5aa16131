// The level's pause (the HUD's buttons, the pause panel, the question before leaving, the hold
// when the player leaves the game) and the end screen's Retry and Next level.
#include <gmock/gmock.h>

#include "flow/pause_game.hpp"
#include "flow/scene_loading.hpp"
#include "flow_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/application.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

namespace {

class PausedLevel : public FlowFixture {
protected:
    // Level01 after GO, a second into its run.
    void startRun() {
        load("Level01");
        frames(1);
        on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
        frames(60);
    }
    void click(const std::string& path) { on<eng::Button>(path).click(); }
    bool shown(const char* path) const { return world.find(path) != nullptr; }
    eng::AudioSource& music() { return on<eng::AudioSource>("AudioManager"); }
    PausePanel& pause() { return on<PausePanel>("LevelInitialization"); }
};

TEST_F(PausedLevel, LeavingTheGameHoldsTheRunAndThePanelWaitsForTheReturn) {
    startRun();
    ASSERT_TRUE(music().isPlaying());
    const double gameTime = world.time().time;

    eng::application(world).leaveForeground();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_FALSE(music().isPlaying()) << "the waves follow the music, so it waits too";
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_FALSE(shown("Canvas/HUD"));
    frames(120); // the player is away
    EXPECT_EQ(world.time().time, gameTime);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    // Leaving again while held changes nothing.
    eng::application(world).leaveForeground();

    click("Canvas/PausePanel/ResumeButton");
    frames(1);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_TRUE(shown("Canvas/HUD"));
    EXPECT_GT(world.time().time, gameTime);
}

TEST_F(PausedLevel, TheReadyPanelAndTheEndScreenAreNotPaused) {
    load("Level01");
    frames(1);
    eng::application(world).leaveForeground();
    EXPECT_FALSE(shown("Canvas/PausePanel")) << "the ready panel holds the run already";
    EXPECT_TRUE(shown("Canvas/ReadyPanel"));

    click("Canvas/ReadyPanel/ReadyButton");
    frames(2);
    on<levelEnd>("Level End").CompleteLevel();
    frames(1);
    eng::application(world).leaveForeground();
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_FALSE(pause().isPaused());
}

TEST_F(PausedLevel, TheHudMenuButtonAsksBeforeLeaving) {
    startRun();
    click("Canvas/HUD/ReturnToMenu");
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(shown("Canvas/ConfirmPanel"));
    EXPECT_EQ(eng::scenes(world).activeScene(), "Level01");

    frames(1);
    click("Canvas/ConfirmPanel/StayButton");
    EXPECT_FALSE(shown("Canvas/PausePanel")) << "staying goes back to the game";
    EXPECT_FALSE(shown("Canvas/ConfirmPanel"));
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(pause().isPaused());
    // Asked from the pause panel, staying plays on too.
    frames(1);
    click("Canvas/HUD/PauseButton");
    click("Canvas/PausePanel/PauseMenuButton");
    click("Canvas/ConfirmPanel/StayButton");
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(world.time().timeScale, 1.0f);
    frames(1);
    click("Canvas/HUD/PauseButton");
    click("Canvas/PausePanel/PauseMenuButton");
    frames(1);
    click("Canvas/ConfirmPanel/ConfirmMenuButton");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // The menu loads in the background, its tracks a second of sound per frame.
    for (int i = 0; i < 3000 && eng::scenes(world).activeScene() != "MainMenu"; ++i)
        frames(1);
    EXPECT_EQ(eng::scenes(world).activeScene(), "MainMenu");
}

TEST_F(PausedLevel, RetryFromThePausePanelLoadsTheLevelAgainThroughTheLoader) {
    startRun();
    click("Canvas/HUD/PauseButton");
    ASSERT_TRUE(shown("Canvas/PausePanel"));
    click("Canvas/PausePanel/PauseRetryButton");
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(LoadingData::m_LoadData(world), "Level01");
    frames(1);
    EXPECT_EQ(eng::scenes(world).activeScene(), "Loader");
}

TEST_F(PausedLevel, TheEndScreenOffersNextOnlyOnceItIsUnlocked) {
    struct Case {
        const char* next;
        bool unlocked;
        bool offered;
    };
    const Case cases[] = {
        {"Level01", false, false},
        {"Level01", true, true},
        {"Level99", true, false}, // no such scene
        {"", true, false},        // the campaign's last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next + std::string(c.unlocked ? " unlocked" : ""));
        startRun();
        auto& end = on<levelEnd>("Level End");
        auto& choices = *end.endUI->getComponent<EndScreenChoices>();
        choices.nextLevel = c.next;
        store().setInt(keys::levelUnlocked(c.next), c.unlocked ? 1 : 0);
        runState(world).gameOver = true; // a failed run unlocks nothing itself, and freezes time
        end.CompleteLevel();
        frames(2);
        EXPECT_TRUE(shown("Canvas/EndPanel/EndRetryButton"));
        EXPECT_TRUE(shown("Canvas/EndPanel/EndMenuButton"));
        EXPECT_EQ(shown("Canvas/EndPanel/EndNextButton"), c.offered);
        if (c.offered) {
            click("Canvas/EndPanel/EndNextButton");
            EXPECT_EQ(world.time().timeScale, 1.0f);
            EXPECT_EQ(LoadingData::m_LoadData(world), c.next);
            frames(1);
            EXPECT_EQ(eng::scenes(world).activeScene(), "Loader");
        }
        runState(world).gameOver = false;
    }
}

TEST_F(PausedLevel, TheEndScreenDimCoversTallAndWideScreens) {
    startRun();
    on<levelEnd>("Level End").CompleteLevel();
    const auto& dim = on<eng::Image>("Canvas/EndPanel/Dim");
    EXPECT_TRUE(dim.raycastTarget);
    // The reference screen is centred and scaled to fit: a phone 412 x 915 leaves bands above
    // and below it, turned over bands beside it. The dim reaches past both.
    for (const auto& [w, h] : {std::pair{412, 915}, std::pair{915, 412}, std::pair{1080, 1920}}) {
        const eng::UiLayout layout = eng::UiLayout::fit(w, h);
        const eng::Vec2 low = layout.screenToReference({0, 0});
        const eng::Vec2 high =
            layout.screenToReference({static_cast<float>(w), static_cast<float>(h)});
        EXPECT_TRUE(dim.rect.contains(low) && dim.rect.contains(high)) << w << " x " << h;
    }
}

} // namespace
