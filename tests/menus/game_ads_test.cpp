/*
 * Checks how a rewarded video becomes ruvuruzavs, a message and a used-up day, and that the
 * in-game video keeps its times. The fixture gives the ad service a scripted provider and builds a
 * small menu by hand; the tests set the provider's answer, claim a reward, then read the store,
 * the daily reward's state and the texts. Store and provider outlive a buildMenu call, so a test
 * that builds several menus resets them itself. buildMenu must run before claimOn or any use of
 * the component pointers. The last test uses the game's own provider in a separate scene.
 */
#include "menus/game_ads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/menu/ad_video.hpp"
#include "interface/menu_widgets.hpp"
#include "interface/panel_fader.hpp"
#include "interface/translate_text.hpp"
#include "menus/progress_reset.hpp"
#include "menus/time_manager.hpp"
#include "outcome/score.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

// "_GameAds", a notification panel with its text, a daily reward holder (AdsCaller beside a
// DailyReward whose day came from a time manager) on a scripted ad provider.
class GameAdsTest : public SceneFixture {
protected:
    void SetUp() override {
        daydate::setCulture(daydate::Culture::English);
        auto owned = std::make_unique<eng::ScriptedAdProvider>();
        // The raw pointer is taken before the move, because the ad service owns the provider from
        // then on. It lets a test script the answers and count the shows.
        provider = owned.get();
        eng::ads(world).setProvider(std::move(owned));
        // 1 selects English, so the shown message can be compared with the English text.
        world.store().setInt(keys::language, 1);
    }
    void buildMenu(bool withCaller = true) {
        eng::World::BuildScope scope(world);
        ads = &world.createObject("_GameAds").addComponent<GameAds>();
        world.createObject("_GameManager").addComponent<AdminPanelControl>();
        panel = &world.createObject("NotificationPanel");
        panel->addComponent<eng::PanelAlpha>();
        panel->addComponent<PanelFader>();
        eng::GameObject& text = world.createObject("NotificationText", &panel->transform());
        message = &text.addComponent<eng::Text>();
        text.addComponent<TranslateText>();
        panel->addComponent<NotificationCanvasPanelboard>().m_NotificationText = text;
        // Hidden from the start, so that an active panel later on proves that a message was put
        // up.
        panel->setActive(false);
        manager = &world.createObject("TimeManager").addComponent<TimeManager>();
        manager->_url = "http://127.0.0.1:1/set_date.php"; // answers nothing: the day is set below
        holder = &world.createObject("DailyReward");
        button = &world.createObject("DailyRewardButton").addComponent<eng::Button>();
        daily = &holder->addComponent<DailyReward>();
        daily->timerButton = *button;
        // Without the caller, claimOn must not be used: the caller pointer stays null.
        if (withCaller) {
            caller = &holder->addComponent<AdsCaller>();
            caller->m_NotificationCanvas = *panel;
            caller->m_NotificationText = text;
        }
    }
    // Plays one claim on the given day, written month-day-year. The order matters: the day has to
    // be in the time manager before updateTime reads it, and the reward has to be open before the
    // ad starts. The last frame gives the outcome time to reach the texts and the store.
    void claimOn(const std::string& day) {
        stepFrames(2);
        manager->_currentDate = day;
        daily->updateTime();
        caller->StartAds();
        stepFrames(1);
    }
    int balance() { return keys::readInt(world.store(), keys::count); }

    eng::ScriptedAdProvider* provider = nullptr;
    GameAds* ads = nullptr;
    eng::GameObject* panel = nullptr;
    eng::Text* message = nullptr;
    TimeManager* manager = nullptr;
    eng::GameObject* holder = nullptr;
    eng::Button* button = nullptr;
    DailyReward* daily = nullptr;
    AdsCaller* caller = nullptr;
};

// The mean over the five ships is cut to a whole number: 1, 1, 1, 5, 5 add up to 13, and 13 / 5 =
// 2.6 gives 2. Averages 1 and 2 share the lowest band, 3 and 4 the middle one, and 5 has its own.
TEST_F(GameAdsTest, TheAverageShipLevelPicksTheRewardBand) {
    buildMenu();
    stepFrames(1);
    struct Case {
        int levels[5]; // 0: not stored
        int average;
        int low, high;
    };
    const Case cases[] = {{{0, 0, 0, 0, 0}, 1, 54, 67},   {{1, 1, 1, 5, 5}, 2, 54, 67},
                          {{3, 3, 3, 3, 4}, 3, 103, 127}, {{4, 4, 4, 4, 4}, 4, 103, 127},
                          {{5, 5, 5, 5, 4}, 4, 103, 127}, {{5, 5, 5, 5, 5}, 5, 119, 147}};
    for (const Case& c : cases) {
        // Levels of the case before would otherwise stay under the keys that this case leaves out.
        world.store().deleteAll();
        for (int ship = 0; ship < 5; ++ship)
            if (c.levels[ship] != 0)
                world.store().setInt(keys::shipLevel(ship), c.levels[ship]);
        EXPECT_EQ(ads->AverageArchonsLevel(), c.average);
        int lowest = 1000, highest = 0;
        // The reward is drawn at random, so many draws are needed to see the band's whole width.
        for (int i = 0; i < 2000; ++i) {
            const int n = ads->CalculateRuvuruzavs();
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
        // The first two checks keep every draw inside the band. The other two want the extremes
        // within 2 of its ends, so a band that is too narrow fails as well.
        EXPECT_GE(lowest, c.low) << c.average;
        EXPECT_LE(highest, c.high) << c.average;
        EXPECT_LE(lowest, c.low + 2) << c.average;
        EXPECT_GE(highest, c.high - 2) << c.average;
    }
}

TEST_F(GameAdsTest, AFinishedVideoCreditsTheDailyRewardAndRecordsTheDay) {
    buildMenu();
    claimOn("05-14-2024");
    // Counts the videos shown: one claim, one video.
    EXPECT_EQ(provider->shows, 1);
    EXPECT_GE(balance(), 54);
    EXPECT_LE(balance(), 67);
    // The day goes in as month-day-year and is stored as year-month-day.
    EXPECT_EQ(keys::readString(world.store(), keys::recordedTime), "2024-05-14");
    EXPECT_EQ(daily->state(), DailyReward::State::Closed);
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(panel->activeSelf());
    // The store began without a balance, so the balance now equals the reward and can stand for it
    // in the message.
    EXPECT_EQ(message->text, "Thank you! " + std::to_string(balance()) +
                                 " ruvuruzavs has been added to your count.");
    // Both languages are filled in, although only the English one is on show.
    EXPECT_EQ(message->gameObject().getComponent<TranslateText>()->frenchSelect,
              "Merci! " + std::to_string(balance()) +
                  " ruvuruzavs ont été ajoutés à votre compte.");
    // The next day opens it again.
    manager->_currentDate = "05-15-2024";
    daily->updateTime();
    EXPECT_EQ(daily->state(), DailyReward::State::Open);
}

TEST_F(GameAdsTest, EveryOtherOutcomeIsAMessageAndNoCredit) {
    struct Case {
        bool ready;
        eng::ShowResult result;
        std::string error;
        std::string english, french;
    };
    // A provider that is not ready wins over its scripted result: the first case says Finished and
    // still pays nothing. The last case also says Finished, but its error text stops the credit,
    // and it reaches the log instead of the panel.
    const Case cases[] = {
        {false, eng::ShowResult::Finished, "",
         "Rewarded video is not ready at the moment! Please try again later!",
         "La vidéo récompense n'est pas disponible pour le moment. Réessayer plus tard."},
        {true, eng::ShowResult::Skipped, "", "Ad skipped.", "Publicité annulée."},
        {true, eng::ShowResult::Failed, "", "Sorry! There seem to be an error. Try again later!",
         "Désolé! Il semble y avoir une erreur. Essayez plus tard!"},
        {true, eng::ShowResult::Finished, "no fill", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english.empty() ? c.error : c.english);
        world.store().deleteAll();
        // deleteAll has just removed the language that SetUp stored.
        world.store().setInt(keys::language, 1);
        buildMenu();
        // One provider serves all the cases, so all three answers are set again each time.
        provider->ready = c.ready;
        provider->result = c.result;
        provider->error = c.error;
        // Has to exist before the claim to catch what the claim logs.
        eng::log::Capture log;
        claimOn("05-14-2024");
        EXPECT_EQ(balance(), 0);
        EXPECT_FALSE(world.store().hasKey(keys::recordedTime));
        // The day is not used up, so the player can try again.
        EXPECT_EQ(daily->state(), DailyReward::State::Open);
        const auto* translate = message->gameObject().getComponent<TranslateText>();
        EXPECT_EQ(translate->englishSelect, c.english);
        EXPECT_EQ(translate->frenchSelect, c.french);
        EXPECT_EQ(log.contains("Error " + c.error), !c.error.empty());
        // The next case builds objects of the same names, so this menu is removed first and a
        // frame is run without it.
        for (eng::GameObject* o : {&ads->gameObject(), panel, &manager->gameObject(), holder,
                                   &button->gameObject(), world.find("_GameManager")})
            world.destroy(*o);
        stepFrames(1);
    }
}

TEST_F(GameAdsTest, TheDoubleButtonDoublesTheFigureOnceAndTheBalanceGetsWhatItShows) {
    // No AdsCaller here, so the one show counted at the end belongs to the double button.
    buildMenu(/*withCaller=*/false);
    runState(world).aScore = 37;
    world.store().setInt(keys::count, 100);
    eng::Text& figure = world.createObject("FinalScore").addComponent<eng::Text>();
    figure.text = "37";
    world.createObject("ScoreCounter").addComponent<ScoreCounter>().finalScore = figure;
    eng::GameObject& doubleButton = world.createObject("DoubleButton");
    auto& doubleBtn = doubleButton.addComponent<eng::Button>();
    auto& doubler = doubleButton.addComponent<DoubleIt>();
    doubler.notificationCanvas = *panel;
    stepFrames(1);
    // No frame runs before the checks, so the outcome has to be applied within the click itself.
    doubler.OnDoubleClick();
    EXPECT_EQ(figure.text, "74");
    // 100 stored before plus the 37 that the video adds.
    EXPECT_EQ(balance(), 137); // the level's close adds the other 37
    EXPECT_FALSE(doubleBtn.interactable);
    EXPECT_FALSE(panel->activeSelf()); // no message
    // Doubling a level's score must not use up the daily reward.
    EXPECT_FALSE(world.store().hasKey(keys::recordedTime));
    EXPECT_EQ(provider->shows, 1);
}

// Steps the video frame by frame and adds up the frame times. A skip tried at 3 s finds no
// control, so that video runs to its end; one at 5.5 s ends it as skipped.
TEST(InGameVideo, PlaysFifteenSecondsOfRealTimeAndMaySkipAfterFive) {
    struct Case {
        double skipAt; // < 0: never
        eng::ShowResult result;
        double endsBy;
    };
    const Case cases[] = {{-1, eng::ShowResult::Finished, 15.05},
                          {3.0, eng::ShowResult::Finished, 15.05},
                          {5.5, eng::ShowResult::Skipped, 5.6}};
    for (const Case& c : cases) {
        SceneHarness scene;
        scene.world.setTimeScale(0.0f); // a failed level's end screen stops game time
        struct Listener : eng::AdListener {
            int started = 0, finished = 0;
            // Starts as Failed, which no case expects, so a result that never arrives cannot pass
            // for a right one.
            eng::ShowResult result = eng::ShowResult::Failed;
            void onAdReady(const std::string&) override {}
            void onAdStarted(const std::string&) override { ++started; }
            void onAdError(const std::string&) override {}
            void onAdFinished(const std::string&, eng::ShowResult r) override {
                ++finished;
                result = r;
            }
        } listener;
        eng::AdService& service = eng::ads(scene.world);
        content::ensureAdProvider(scene.world);
        service.initialize(scene.world, "id", false);
        service.addListener(listener);
        ASSERT_TRUE(service.isReady("rewardedVideo"));
        service.show(scene.world, "rewardedVideo");
        // A second video cannot be started while one is running.
        EXPECT_FALSE(service.isReady("rewardedVideo"));
        scene.stepFrames(1);
        EXPECT_EQ(listener.started, 1);
        double t = 0;
        bool skipped = false;
        // The limit of 20 s ends the loop if the video never finishes; the check of the finish
        // count then reports it.
        while (listener.finished == 0 && t < 20) {
            // The skip is tried once, on the first frame at or after its time.
            if (c.skipAt >= 0 && !skipped && t >= c.skipAt) {
                skipped = true;
                eng::GameObject* skip = scene.world.find("AdVideo/AdSkip");
                if (c.skipAt < 5.0) {
                    EXPECT_EQ(skip, nullptr) << "the skip control shows from 5 s on";
                } else if (skip != nullptr) {
                    skip->getComponent<eng::Button>()->click();
                } else {
                    ADD_FAILURE() << "no skip control at " << t;
                }
            }
            scene.stepFrames(1);
            t += SceneHarness::kFrame;
        }
        EXPECT_EQ(listener.finished, 1);
        EXPECT_EQ(listener.result, c.result);
        EXPECT_LE(t, c.endsBy);
        // The lower bounds catch a video that ends too early. Counting starts one frame after the
        // show, so a full video may come out slightly under 15 s.
        EXPECT_GE(t, c.result == eng::ShowResult::Finished ? 14.9 : 5.0);
        scene.stepFrames(1);
        EXPECT_EQ(scene.world.find("AdVideo"), nullptr);
        EXPECT_TRUE(service.isReady("rewardedVideo"));
        // The listener is declared after the scene and is destroyed before it, so it leaves the
        // service first.
        service.removeListener(listener);
    }
}

} // namespace
