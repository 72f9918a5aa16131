// The end of a run: victory or failure, the records, the unlock of the next level, the end
// screen and the credit of the run's stones when the level closes.
#include <gmock/gmock.h>

#include <string>

#include "audio/audio_controller.hpp"
#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "interface/translate_text.hpp"
#include "outcome/level_end.hpp"
#include "outcome/score.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"
#include "support/scene_fixture.hpp"

namespace {

// A level with quotas of 10, 30 and 40 kills on every difficulty, its music, the level end with
// a victory track and an end screen, already past the ready panel.
class LevelEndHarness : public SceneHarness {
public:
    // Copied into vDuration by build(), so tests that step time around it, such as kDelay - 0.1,
    // follow a change made here.
    static constexpr float kDelay = 2.0f;

    LevelEndHarness() {
        runState(world).isEnabledBool = true; // already past the ready panel
    }

    // Anything a test wants the level to find at its start, such as a record, the language or the
    // balance, has to be in the store before this call, because build() already steps two frames.
    // Kill counts and the gameOver flag are set afterwards, just before the run is ended.
    void build(int difficulty) {
        // 0 is Normal, 1 is Hard and 2 is Insane, in the order of the record keys given to the
        // level end below.
        store().setInt(keys::difficultySelected, difficulty);
        eng::log::Capture quiet; // no ship or spawner in this level
        {
            // The inner block closes before the first frame is stepped, so the references between
            // the objects are all in place when the components first run.
            eng::World::BuildScope scope(world);
            eng::GameObject& control = makeObject("LevelInitialization");
            init = &control.addComponent<LevelInitialization>();
            ready = &control.addComponent<GameReady>();
            victory = &control.addComponent<VictoryConditions>();
            // The quotas are the same on the three difficulties, so a kill count earns the same
            // stars on each one: 9 none, 10 one, 30 two, 40 three. The highest quota is also what
            // the kill percentage is measured against.
            victory->v_NormalQuota1S = victory->v_HardQuota1S = victory->v_InsaneQuota1S = 10;
            victory->v_NormalQuota2S = victory->v_HardQuota2S = victory->v_InsaneQuota2S = 30;
            victory->v_NormalQuota3S = victory->v_HardQuota3S = victory->v_InsaneQuota3S = 40;

            eng::GameObject& audio = makeObject("AudioManager");
            music = &audio.addComponent<eng::AudioSource>();
            music->clip = eng::AudioClip::silent("Track", 120.0);
            audio.addComponent<audioController>();

            eng::GameObject& endObject = makeObject("Level End");
            endSource = &endObject.addComponent<eng::AudioSource>();
            end = &endObject.addComponent<levelEnd>();
            end->newTrack = eng::AudioClip::silent("Victory", 10.0);
            end->vDuration = kDelay;
            // Doubles as the store key of the unlock: a won Normal run sets "Level02" to 1.
            end->nextLevel = "Level02";
            // Each of these is the key of a kill record. The percentage key is made by appending
            // "BestScore" directly, so Normal uses "Level01_BestScore" and Hard
            // "Level01_HardBestScore".
            end->thisLevelNormal = "Level01_";
            end->thisLevelHard = "Level01_Hard";
            end->thisLevelInsane = "Level01_Insane";

            hud = &makeObject("HUD");
            endUI = &makeObject("EndPanel");
            title = &text("GameState", endUI);
            title->gameObject().addComponent<TranslateText>();
            figure = &text("Figure", endUI);
            // The counter sits on the object that carries the text it writes to, and that same
            // object is later handed to the level end as scoreManager.
            figure->gameObject().addComponent<ScoreCounter>().finalScore = figure;
            percent = &text("Percent", endUI);
            stars = &text("Stars", endUI);
            stars->gameObject().addComponent<TranslateText>();
            opened = &text("Opened", endUI);
            opened->gameObject().addComponent<TranslateText>();
            end->starsText = stars;
            end->openedText = opened;
            end->endUI = *endUI;
            end->gameStateObject = title->gameObject();
            end->HUDObject = *hud;
            end->scoreManager = figure->gameObject();
            end->enemyKilledText = percent;
            ready->HUDObject = *hud;
            // Hidden from the start, so that finding the panel active later proves the level end
            // opened it.
            endUI->setActive(false);
        }
        // The components get one frame to start before the ready panel is dismissed, and a second
        // one to run with the level under way. Both frames count in the run's time, which the
        // runTime() check below allows for.
        stepFrames(1);
        ready->EndDialog();
        stepFrames(1);
    }

    // Makes a child of the given parent with a text on it. The world owns the result, so the
    // reference is good only as long as the object lives.
    eng::Text& text(const char* name, eng::GameObject* parent) {
        return makeObject(name, parent).addComponent<eng::Text>();
    }
    // Gives both languages of the title, whichever one is on display. It dereferences the title
    // without a check, so build() must have run.
    const TranslateText& titlePair() const {
        return *title->gameObject().getComponent<TranslateText>();
    }

    // These pointers are null until build() fills them. They own nothing: the objects belong to
    // the world, and a pointer must not be followed once its object has been destroyed.
    LevelInitialization* init = nullptr;
    GameReady* ready = nullptr;
    VictoryConditions* victory = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* endSource = nullptr;
    levelEnd* end = nullptr;
    eng::GameObject* hud = nullptr;
    eng::GameObject* endUI = nullptr;
    eng::Text* title = nullptr;
    eng::Text* figure = nullptr;
    eng::Text* percent = nullptr;
    eng::Text* stars = nullptr;
    eng::Text* opened = nullptr;
};

class LevelEnd : public ::testing::Test, public LevelEndHarness {
protected:
    // The harness is not a googletest fixture itself, so each fixture that mixes it in has to end
    // the world from its own TearDown().
    void TearDown() override { endWorld(); }
};

// ------------------------------------------------------------ outcome and records

struct OutcomeCase {
    // Becomes the suffix of the test's name through the generator at the end of the table, so it
    // has to be unique there and made of characters googletest accepts in a name.
    const char* name;
    int difficulty;
    int kills;
    // Goes into gameOver before the level is completed. It outweighs the kills: 40 kills with the
    // ship destroyed is still a failure.
    bool shipDestroyed;
    int storedRecord; // -1: no record stored yet
    bool victory;
    int recordAfter;     // -1: no record key
    int bestScoreAfter;  // -1: no percentage key; 11 is the one stored beside a record
    const char* percent; // the end screen's kill percentage
};

class Outcomes : public ::testing::TestWithParam<OutcomeCase>, public LevelEndHarness {
protected:
    void TearDown() override { endWorld(); }
};

TEST_P(Outcomes, DecideTheTitleTheRecordsAndTheUnlock) {
    const OutcomeCase& c = GetParam();
    // Must match the keys that build() gives the level end for the same difficulty.
    const std::string R = c.difficulty == 0   ? "Level01_"
                          : c.difficulty == 1 ? "Level01_Hard"
                                              : "Level01_Insane";
    // A record is seeded together with a percentage of 11, a value that no row of the table would
    // produce. If 11 is still there afterwards, the percentage was left alone. If it has changed,
    // the run rewrote it.
    if (c.storedRecord >= 0) {
        store().setInt(R, c.storedRecord);
        store().setInt(R + "BestScore", 11);
    }
    build(c.difficulty);
    // The count is set directly, so no enemy has to be spawned and killed to reach a given
    // outcome.
    victory->victoryCount = c.kills;
    runState(world).gameOver = c.shipDestroyed;
    end->CompleteLevel();

    EXPECT_EQ(end->outcome(), c.victory ? levelEnd::Outcome::Victory : levelEnd::Outcome::Failure);
    EXPECT_EQ(titlePair().englishSelect, c.victory ? "VICTORY" : "MISSION FAILED");
    EXPECT_EQ(titlePair().frenchSelect, c.victory ? "VICTOIRE" : "MISSION ÉCHOUÉE");
    EXPECT_EQ(title->text, titlePair().frenchSelect); // no language stored: French
    // The percentage is shown for failures too. It is the kills over the highest quota: 30 of 40
    // gives 75, and 44 of 40 stops at 100.
    EXPECT_EQ(percent->text, c.percent);
    // A failure freezes the game until the return to the menu.
    EXPECT_EQ(runState(world).gamePaused, !c.victory);
    EXPECT_EQ(world.time().timeScale, c.victory ? 1.0f : 0.0f);

    // Only a won Normal run unlocks the next level.
    EXPECT_EQ(store().hasKey("Level02"), c.victory && c.difficulty == 0);
    if (store().hasKey("Level02")) {
        EXPECT_EQ(store().getInt("Level02"), 1);
    }
    EXPECT_EQ(store().hasKey(R), c.recordAfter >= 0);
    // An absent key reads as 0, so the table's -1 is raised to 0 for the comparison. The hasKey()
    // check above is what tells an absent record from a stored 0.
    EXPECT_EQ(store().getInt(R), std::max(c.recordAfter, 0));
    EXPECT_EQ(store().hasKey(R + "BestScore"), c.bestScoreAfter >= 0);
    EXPECT_EQ(store().getInt(R + "BestScore"), std::max(c.bestScoreAfter, 0));
    // A run may touch only the record of the difficulty it was played on.
    for (const char* other : {"Level01_", "Level01_Hard", "Level01_Insane"}) {
        if (other != R) {
            EXPECT_FALSE(store().hasKey(other)) << other;
        }
    }
}

// The rows sit on the edges of the rules. 9 kills fail and 10 win, because the one-star quota
// decides. 18 kills against a record of 25 still win and unlock, but leave 25 and 11 stored. 25
// against 25 counts as reaching the record, so the percentage goes from 11 to 62.
INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    ::testing::Values(
        OutcomeCase{"NormalBeatsTheRecord", 0, 30, false, 25, true, 30, 75, "75 %"},
        OutcomeCase{"NormalBelowTheRecordStillUnlocks", 0, 18, false, 25, true, 25, 11, "45 %"},
        // 25 of 40 is 62.5, which goes to the even 62.
        OutcomeCase{"TieRewritesThePercentage", 0, 25, false, 25, true, 25, 62, "62 %"},
        OutcomeCase{"FirstWinOfADifficultyStores", 0, 10, false, -1, true, 10, 25, "25 %"},
        OutcomeCase{"HardRecordWithoutUnlock", 1, 30, false, -1, true, 30, 75, "75 %"},
        OutcomeCase{"HardBelowTheRecord", 1, 12, false, 25, true, 25, 11, "30 %"},
        OutcomeCase{"InsaneAboveThreeStars", 2, 44, false, 40, true, 44, 100, "100 %"},
        OutcomeCase{"BelowTheOneStarQuota", 0, 9, false, -1, false, -1, -1, "22 %"},
        OutcomeCase{"InsaneBelowTheQuotaKeepsTheRecord", 2, 9, false, 5, false, 5, 11, "22 %"},
        OutcomeCase{"ShipDestroyedAfterTheQuota", 0, 40, true, -1, false, -1, -1, "100 %"},
        OutcomeCase{"HardShipDestroyed", 1, 30, true, 25, false, 25, 11, "75 %"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& p) { return p.param.name; });

// ------------------------------------------------------------ stars and what the run opened

struct StarsCase {
    const char* name;
    int difficulty;
    int kills;
    bool shipDestroyed;
    int storedRecord; // -1: none
    // Decides whether a win has anything to announce for the next level: if it was already open,
    // the line about it is left out.
    bool nextWasOpen; // "Level02" already 1
    // The first counts this run alone and is 0 for a failure, whatever the kills. The second comes
    // from the record as it stands after the run: 31 kills against a record of 40 give 2 and 3,
    // and a lost run of 35 against a record of 31 gives 0 and 2.
    int runStars, bestStars;
    const char* englishStars;
    // Empty when the run opened nothing. The next difficulty is announced when the run takes the
    // record to three stars: from 12 to 40 on Normal opens Hard, and from 30 to 41 on Hard opens
    // Insane.
    const char* englishOpened;
    const char* frenchOpened;
};

class Stars : public ::testing::TestWithParam<StarsCase>, public LevelEndHarness {
protected:
    void TearDown() override { endWorld(); }
};

TEST_P(Stars, TheEndScreenShowsThisRunsStarsTheBestAndWhatOpened) {
    const StarsCase& c = GetParam();
    // Knows the Normal and Hard keys only. A row for difficulty 2 would seed the Hard record
    // unless its key is added here.
    const std::string R = c.difficulty == 0 ? "Level01_" : "Level01_Hard";
    if (c.storedRecord >= 0)
        store().setInt(R, c.storedRecord);
    if (c.nextWasOpen)
        store().setInt("Level02", 1);
    build(c.difficulty);
    victory->victoryCount = c.kills;
    runState(world).gameOver = c.shipDestroyed;
    end->CompleteLevel();

    EXPECT_EQ(end->runStars(), c.runStars);
    EXPECT_EQ(end->bestStars(), c.bestStars);
    const auto& starsPair = *stars->gameObject().getComponent<TranslateText>();
    EXPECT_EQ(starsPair.englishSelect, c.englishStars);
    // The expected French line comes from starsLine() itself, so this checks that the line reaches
    // the panel with the right star counts. Its wording is pinned down only in English, by the
    // table.
    EXPECT_EQ(starsPair.frenchSelect, levelEnd::starsLine(world, c.runStars, c.bestStars).french());
    const auto& openedPair = *opened->gameObject().getComponent<TranslateText>();
    EXPECT_EQ(openedPair.englishSelect, c.englishOpened);
    EXPECT_EQ(openedPair.frenchSelect, c.frenchOpened);
}

// Quotas 10, 30 and 40.
INSTANTIATE_TEST_SUITE_P(
    Table, Stars,
    ::testing::Values(StarsCase{"FirstWinOpensTheNextLevel", 0, 12, false, -1, false, 1, 1,
                                "This run \u2605\u2606\u2606   Best \u2605\u2606\u2606",
                                "Level 1-2 unlocked", "Niveau 1-2 débloqué"},
                      StarsCase{"ThreeStarsOpenHardToo", 0, 40, false, 12, false, 3, 3,
                                "This run \u2605\u2605\u2605   Best \u2605\u2605\u2605",
                                "Level 1-2 unlocked  \u00B7  Hard unlocked",
                                "Niveau 1-2 débloqué  \u00B7  Difficile débloqué"},
                      StarsCase{"AReplayBelowTheBestOpensNothing", 0, 31, false, 40, true, 2, 3,
                                "This run \u2605\u2605\u2606   Best \u2605\u2605\u2605", "", ""},
                      StarsCase{"HardThreeStarsOpenInsane", 1, 41, false, 30, true, 3, 3,
                                "This run \u2605\u2605\u2605   Best \u2605\u2605\u2605",
                                "Insane unlocked", "Impossible débloqué"},
                      StarsCase{"AFailureKeepsTheBest", 0, 35, true, 31, true, 0, 2,
                                "This run \u2606\u2606\u2606   Best \u2605\u2605\u2606", "", ""}),
    [](const ::testing::TestParamInfo<StarsCase>& p) { return p.param.name; });

// ------------------------------------------------------------ the end screen

TEST_F(LevelEnd, EndScreenReplacesTheDisplayAndStopsTheShip) {
    build(0);
    // The stones differ from the 30 kills, so the figure can only read 37 if it shows the stones.
    runState(world).aScore = 37;
    victory->victoryCount = 30;
    end->CompleteLevel();
    // No frame is stepped after CompleteLevel(): the panels are swapped, the figure filled in and
    // the ship stopped by the time the call returns.
    EXPECT_TRUE(endUI->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(figure->text, "37");
    EXPECT_FALSE(runState(world).isEnabledBool);
    EXPECT_TRUE(end->hasEnded());
    // ElementsAre also checks the order: the unlock first, then the kill record, then its
    // percentage.
    EXPECT_THAT(end->recordsWritten(),
                ::testing::ElementsAre(
                    ::testing::Field(&levelEnd::StoredRecord::key, "Level02"),
                    ::testing::Field(&levelEnd::StoredRecord::key, "Level01_"),
                    ::testing::Field(&levelEnd::StoredRecord::key, "Level01_BestScore")));
}

TEST_F(LevelEnd, TitleFollowsTheStoredLanguage) {
    // Stored before build(), so it is there when the level starts. 1 selects English; with no
    // value stored the title is French, as the outcome table expects.
    store().setInt(keys::language, 1);
    build(0);
    victory->victoryCount = 10;
    end->CompleteLevel();
    EXPECT_EQ(title->text, "VICTORY");
}

TEST_F(LevelEnd, UnsetKeysAreNotWritten) {
    build(0);
    // The keys are emptied after build() has set them and before the level ends, which is when
    // they are used.
    end->nextLevel.clear();
    end->thisLevelNormal.clear();
    victory->victoryCount = 30;
    end->CompleteLevel();
    EXPECT_EQ(end->outcome(), levelEnd::Outcome::Victory);
    EXPECT_THAT(end->recordsWritten(), ::testing::IsEmpty());
    EXPECT_FALSE(store().hasKey(""));
    // With an empty record key, appending the suffix would leave a bare "BestScore", so that key
    // is checked as well as the empty one.
    EXPECT_FALSE(store().hasKey("BestScore"));
}

// ------------------------------------------------------------ reaching the end

TEST_F(LevelEnd, CompletionPlaysTheVictoryTrackThenShowsTheScreenAfterTheDelay) {
    build(0);
    victory->victoryCount = 10;
    // Reporting completion does not end the run at once. It puts the victory track on the level's
    // own music source and leaves the end screen for vDuration seconds later.
    end->LevelIsCompleted();
    EXPECT_EQ(music->clip, end->newTrack);
    EXPECT_TRUE(music->isPlaying());
    // Stops at 1.9 seconds, just short of the delay. The next step reaches 2.1, just past it.
    stepSeconds(kDelay - 0.1);
    EXPECT_FALSE(endUI->activeSelf());
    stepSeconds(0.2);
    EXPECT_TRUE(endUI->activeSelf());
    EXPECT_EQ(end->outcome(), levelEnd::Outcome::Victory);
    // The run lasts the 2 seconds of the delay plus the two frames of build(), about 2.03 in all.
    // By now some 2.13 seconds have been stepped, which is outside the tolerance, so this also
    // shows that the run's time stops when the level ends.
    EXPECT_NEAR(end->runTime(), kDelay + 2.0 / 60.0, 0.05);
}

// Both are required: without either, the level never ends through its completion.
class WithoutSourceOrTrack : public ::testing::TestWithParam<bool>, public LevelEndHarness {
protected:
    void TearDown() override { endWorld(); }
};

TEST_P(WithoutSourceOrTrack, CompletionDoesNothing) {
    build(0);
    // True takes away the track, false the source it depends on. endSource must not be used after
    // the second.
    if (GetParam())
        end->newTrack.reset();
    else
        world.destroy(*endSource);
    stepFrames(1);
    end->LevelIsCompleted();
    // Three times the delay, so an end that was merely late would have shown up by now.
    stepSeconds(kDelay * 3);
    EXPECT_FALSE(end->hasEnded());
    EXPECT_EQ(music->clip->name, "Track");
    // The report is still counted, which tells a completion that was received and had no effect
    // from one that never arrived.
    EXPECT_EQ(end->completionReports(), 1);
}

INSTANTIATE_TEST_SUITE_P(NoTrackOrNoSource, WithoutSourceOrTrack, ::testing::Bool());

TEST_F(LevelEnd, TheShipsDeathEndsTheRunAsAFailure) {
    build(0);
    // Enough kills for three stars, so the failure can come only from the ship's death.
    victory->victoryCount = 40;
    auto& ship = makeObject("Player").addComponent<PlayerHealth>();
    stepFrames(1);
    // The test never calls CompleteLevel(): the ship's health gets the run ended, and the outcome
    // is there without another frame or the victory delay.
    ship.LaunchGameOver();
    EXPECT_TRUE(runState(world).gameOver);
    EXPECT_EQ(end->outcome(), levelEnd::Outcome::Failure);
    EXPECT_EQ(world.time().timeScale, 0.0f);
}

TEST_F(LevelEnd, TheFirstOutcomeOfARunStands) {
    build(0);
    victory->victoryCount = 30;
    end->CompleteLevel();
    // The last entry's enemy leaves after the level was already completed, then the ship dies
    // behind the victory screen.
    victory->victoryCount = 35;
    // A late completion must not start a second ending. The wait that follows goes past the delay,
    // so that one wrongly scheduled would have run before the checks.
    end->LevelIsCompleted();
    stepSeconds(kDelay + 0.5);
    runState(world).gameOver = true;
    // A second call with gameOver now set would be a failure if it were judged again. It would
    // then change the title and stop time.
    end->CompleteLevel();

    EXPECT_EQ(end->outcome(), levelEnd::Outcome::Victory);
    EXPECT_EQ(titlePair().englishSelect, "VICTORY");
    EXPECT_FALSE(runState(world).isEnabledBool);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // 30 is the count at the first ending. A record of 35 would mean that the later kills had been
    // written.
    EXPECT_EQ(store().getInt("Level01_"), 30);
}

// ------------------------------------------------------------ the balance

class BalanceCredit : public ::testing::TestWithParam<int>, public LevelEndHarness {
protected:
    void TearDown() override { endWorld(); }
};

TEST_P(BalanceCredit, ClosingTheLevelAddsTheRunsStones) {
    const int kills = GetParam(); // 30 wins, 5 fails, -1 leaves before the end
    // A balance above zero shows that the stones are added to it and do not replace it: 100 + 37 =
    // 137.
    store().setInt(keys::count, 100);
    build(0);
    runState(world).aScore = 37;
    if (kills >= 0) {
        victory->victoryCount = kills;
        end->CompleteLevel();
        EXPECT_EQ(store().getInt(keys::count), 100); // not before the level closes
    }
    // Destroying the scene's objects is what closes the level, and the credit is made then. With
    // -1 kills nothing has ended the run, and its stones are still credited.
    world.destroySceneObjects();
    EXPECT_EQ(store().getInt(keys::count), 137);
}

INSTANTIATE_TEST_SUITE_P(AfterVictoryFailureOrLeaving, BalanceCredit, ::testing::Values(30, 5, -1));

} // namespace
