/*
 * Builds the score object and the end screen of a level scene, and fills the level end's plain
 * values. Data flows through one levelEnd: fillLevelEnd copies the row into it, then
 * buildEndScreen reads its next level and stores in it the references to the panel, title, figure
 * and kill text. So fillLevelEnd has to run first. The clicks go to an EndScreenChoices component
 * on the panel, except the menu button, which is handed to kit::returnsToMenu.
 */
#include "content/levels/end_screen_kit.hpp"

#include <string>

#include "audio/audio_score_collect.hpp"
#include "content/audio_assets.hpp"
#include "content/levels/hud_kit.hpp"
#include "content/menu/menu_kit.hpp"
#include "content/menu/rewards_section.hpp"
#include "content/scene_kit.hpp"
#include "flow/pause_game.hpp"
#include "outcome/level_end.hpp"
#include "outcome/score.hpp"
#include "platform/audio/audio_source.hpp"
#include "run/store_keys.hpp"

namespace content::level {

// Sets only the values that come from the table; the references to screen objects are left to
// buildEndScreen. The three record keys and levelName all derive from row.name, so renaming a
// level changes the keys its records are stored under.
void fillLevelEnd(const levels::LevelRow& row, levelEnd& end) {
    end.vDuration = row.vDuration;
    // The last level names none: a won Normal run then unlocks nothing.
    end.nextLevel = row.nextLevel;
    end.alsoUnlocks = row.alsoUnlocks;
    end.thisLevelNormal = keys::levelBestKills(row.name, keys::Difficulty::Normal);
    end.thisLevelHard = keys::levelBestKills(row.name, keys::Difficulty::Hard);
    end.thisLevelInsane = keys::levelBestKills(row.name, keys::Difficulty::Insane);
    end.levelName = row.name;
}

eng::GameObject& buildScoreManager(eng::World& world, eng::GameObject& counter) {
    eng::GameObject& manager = kit::object(world, "ScoreManager");
    manager.setTag("GameController");
    manager.addComponent<ScoreSystem>().aScoreText = counter;
    manager.addComponent<eng::AudioSource>().outputGroup = "Effects";
    const eng::ClipRef pickup = content::clip("StonePickup");
    // All three entries hold the same clip, so the pickup sounds the same whichever entry is
    // played.
    manager.addComponent<AudioScoreCollect>().collectClips = {pickup, pickup, pickup};
    return manager;
}

EndScreen buildEndScreen(eng::World& world, eng::GameObject& canvas, eng::GameObject& hud,
                         levelEnd& end) {
    eng::GameObject& panel = kit::object(world, "EndPanel", &canvas);
    // The frozen play field below stays out of reach of the finger.
    addScreenDim(world, panel, 0.82f);

    // The title is written when the run ends.
    eng::Text& title = kit::translated(world, "GameState", &panel, {60, 1300, 960, 180}, {}, 110);
    kit::translated(world, "RuvuruzavLabel", &panel, {90, 1110, 900, 80},
                    phrase(world, "end.stones"), 52);
    eng::Text& figure = kit::text(world, "RuvuruzavFigure", &panel, {90, 980, 900, 130}, "0", 96);
    figure.color = {1.0f, 0.78f, 0.3f, 1.0f};
    // The counter sits on the figure's own object, so passing that object on below also passes on
    // its ScoreCounter.
    figure.gameObject().addComponent<ScoreCounter>().finalScore = figure;
    kit::translated(world, "KillsLabel", &panel, {90, 830, 900, 80}, phrase(world, "end.kills"),
                    52);
    eng::Text& kills = kit::text(world, "EnemyKilledText", &panel, {90, 700, 900, 130}, "0 %", 96);

    auto& choices = panel.addComponent<EndScreenChoices>();
    // Taken at build time: a next level set on `end` after this call would not reach the choices.
    choices.nextLevel = end.nextLevel;
    // Next level above, shown once unlocked; Retry and the menu side by side below it.
    eng::Button& next = kit::translatedButton(world, "EndNextButton", &panel, {240, 440, 600, 150},
                                              phrase(world, "end.next"));
    content::menu::bindClick(next, choices, &EndScreenChoices::Next);
    choices.nextButton = next;
    content::menu::bindClick(kit::translatedButton(world, "EndRetryButton", &panel,
                                                   {90, 250, 430, 150},
                                                   phrase(world, "level.retry")),
                             choices, &EndScreenChoices::Retry);
    // Retry spans x 90 to 520 and this button 560 to 990, which leaves a gap of 40 and equal
    // margins of 90 on the 1080 wide reference.
    eng::Button& menu = kit::translatedButton(world, "EndMenuButton", &panel, {560, 250, 430, 150},
                                              phrase(world, "level.mainMenu"));
    kit::returnsToMenu(menu);
    // The run to keep, under them all, shown while the run records.
    eng::Button& replay = kit::translatedButton(
        world, "EndReplayButton", &panel, {240, 70, 600, 150}, phrase(world, "end.saveReplay"));
    content::menu::bindClick(replay, choices, &EndScreenChoices::SaveReplay);
    choices.replayButton = replay;
    choices.end = end;

    // A rewarded video doubles the figure, once per end screen.
    content::menu::buildDoubleIt({world, panel});

    end.endUI = panel;
    end.gameStateObject = title.gameObject();
    end.HUDObject = hud;
    // This is the end screen's figure with its ScoreCounter, not the "ScoreManager" object that
    // buildScoreManager makes.
    end.scoreManager = figure.gameObject();
    end.enemyKilledText = kills;
    panel.setActive(false);
    return {&panel, &menu};
}

} // namespace content::level
