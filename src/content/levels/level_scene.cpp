#include "audio/audio_controller.hpp"
#include "audio/audio_fade.hpp"
#include "content/audio_assets.hpp"
#include "content/game_content.hpp"
#include "content/levels/end_screen_kit.hpp"
#include "content/levels/hud_kit.hpp"
#include "content/levels/level_dialog.hpp"
#include "content/levels/level_kit.hpp"
#include "content/levels/level_table.hpp"
#include "content/levels/level_waves.hpp"
#include "content/menu/menu_kit.hpp"
#include "content/menu/progress_controls.hpp"
#include "content/pickup_templates.hpp"
#include "content/player_kit.hpp"
#include "content/scene_handles.hpp"
#include "content/scene_kit.hpp"
#include "content/ship_tables_file.hpp"
#include "flow/game_ready.hpp"
#include "flow/hud_widgets.hpp"
#include "flow/level_initialization.hpp"
#include "flow/pause_game.hpp"
#include "flow/run_controls.hpp"
#include "flow/scene_loading.hpp"
#include "flow/timer.hpp"
#include "interface/boss_health_bar.hpp"
#include "interface/control_hint.hpp"
#include "interface/portrait_frame.hpp"
#include "outcome/level_end.hpp"
#include "outcome/objective_manager.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "player/player_health.hpp"
#include "run/difficulty_modifier.hpp"

namespace content {
namespace {

// A level's track goes with the level (content::track), unless other levels play it too, as
// they all play the boss music and the victory track: the run keeps those, as it keeps the
// sound effects, so the next level's load does not decode them again.
eng::ClipRef levelTrack(const std::string& name) {
    int rows = 0;
    for (const levels::LevelRow& r : levels::gameLevels().rows)
        if (r.tracks.level == name || r.tracks.boss == name || r.tracks.victory == name)
            ++rows;
    return rows > 1 ? content::clip(name) : content::track(name);
}

} // namespace

void buildLevel(eng::World& world, const levels::LevelRow& row) {
    // The control object comes first, so it is awake before anything reads the difficulty.
    eng::GameObject& control = kit::object(world, "LevelInitialization");
    shareShips(world); // the run values of a ship the hangar never wrote
    auto& init = control.addComponent<LevelInitialization>();
    // A stored difficulty the game does not know keeps this one, so the waves still come.
    init.isNormal = true;
    auto& ready = control.addComponent<GameReady>();
    level::fillDifficulty(row, control.addComponent<DifficultyModifier>());
    control.addComponent<ObjectiveManager>();
    auto& quotas = control.addComponent<VictoryConditions>();
    level::fillQuotas(row, quotas);

    eng::GameObject& music = kit::object(world, "AudioManager");
    auto& track = music.addComponent<eng::AudioSource>();
    track.clip = levelTrack(row.tracks.level);
    track.outputGroup = "Music";
    auto& controller = music.addComponent<audioController>();
    controller.mainMusic = track.clip;
    // A level without a boss neither loads nor holds the boss music.
    if (level::wavesHaveBoss(row))
        controller.bossMusic = levelTrack(row.tracks.boss);
    music.addComponent<audioFade>();

    eng::GameObject& endObject = kit::object(world, "Level End");
    // The victory track waits on this source; without one the level would never end.
    endObject.addComponent<eng::AudioSource>().outputGroup = "Music";
    auto& end = endObject.addComponent<levelEnd>();
    end.newTrack = levelTrack(row.tracks.victory);
    level::fillLevelEnd(row, end);
    level::buildWaypoints(world, row);
    level::buildEnemyManager(world, row);
    level::buildCollectibleContainer(world);
    level::buildEscapeBoundary(world, row);
    eng::GameObject& ship = content::buildPlayer(world, init);
    content::buildFlightCamera(world).addComponent<PortraitViewport>();

    eng::GameObject& canvas = kit::object(world, "Canvas");
    auto& handles = canvas.addComponent<LevelHandles>();
    eng::GameObject& hud = kit::object(world, "HUD", &canvas);
    auto& timer = hud.addComponent<Timer>();
    timer.timerText = kit::text(world, "TimerText", &hud, {640, 1800, 400, 80}, "0:0.000", 44);
    auto& stoneIcon = kit::object(world, "RuvuruzavIcon", &hud).addComponent<eng::Image>();
    stoneIcon.rect = {40, 1815, 50, 50};
    stoneIcon.color = {1.0f, 0.78f, 0.3f, 1.0f};
    auto& stones = kit::text(world, "RuvuruzavText", &hud, {110, 1800, 330, 80}, "0", 44);
    stones.align = eng::Text::Align::Left;
    level::buildScoreManager(world, stones.gameObject());
    auto& pause = control.addComponent<PausePanel>();
    level::buildHudStatus(world, hud, pause, ship.getComponent<PlayerHealth>(), &quotas, &init);
    content::buildPowerUpControls(world, hud, ship);
    level::buildAdminDropdown(world, control, hud);

    eng::GameObject& panel = kit::object(world, "ReadyPanel", &canvas);
    kit::translated(world, "ReadyTitle", &panel, {90, 1100, 900, 160}, phrase(world, "ready.title"),
                    96);
    eng::Text& goal = kit::translated(world, "ReadyGoal", &panel, {90, 980, 900, 100}, {}, 56);
    goal.color = {1.0f, 0.78f, 0.3f, 1.0f};
    auto& goalQuota = goal.gameObject().addComponent<ReadyGoal>();
    goalQuota.text = goal;
    goalQuota.quotas = quotas;
    goalQuota.difficulty = init;
    // Two lines' room, for the keys' and the pad's longer words; the keys' French words say
    // ZQSD, since WASD are read by their place on the keyboard.
    auto& hint = kit::translated(world, "ReadyHint", &panel, {90, 862, 900, 112},
                                 phrase(world, "ready.steer"), 42)
                     .gameObject()
                     .addComponent<ControlHint>();
    hint.touchText = "ready.steer";
    hint.keysText = "ready.steerKeys";
    hint.padText = "ready.steerPad";
    auto& go = kit::translatedButton(world, "ReadyButton", &panel, {290, 700, 500, 160},
                                     phrase(world, "ready.go"));
    go.onClick.addListener([ref = eng::Ref<GameReady>(ready)] {
        if (GameReady* r = ref.get())
            r->EndDialog();
    });
    ready.readyPanel = panel;
    ready.HUDObject = hud;
    level::buildLevelDialog(world, canvas, row.name, go);
    handles.readyPanel = panel;
    handles.goButton = go;

    const level::PausePanels paused = level::buildPausePanels(world, canvas, hud, pause);
    handles.pausePanel = paused.pause;
    handles.confirmPanel = paused.confirm;
    const level::EndScreen endScreen = level::buildEndScreen(world, canvas, hud, end);
    handles.endPanel = endScreen.panel;
    handles.endMenuButton = endScreen.menu;
    menu::Layer frame{world, canvas};
    handles.turnHintText = menu::addTurnHint(frame).gameObject();
    // Last, so it is drawn over the rest of the canvas; hidden until a boss shows on it.
    BossHealthBar::build(world, canvas, hud);
}

} // namespace content
