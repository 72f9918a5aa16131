/*
 * Builds the first level's scene by hand: control object, music, level end, enemy manager,
 * boundary, player and interface. One reader on the level's JSON file supplies the difficulty,
 * quotas, waves, spawn points and boundary through the level kit, while the ships and the
 * interface are laid out here. Objects that need each other are joined by references after both
 * exist, so the order of the steps in buildLevel01 matters.
 */
#include "audio/audio_controller.hpp"
#include "audio/audio_fade.hpp"
#include "content/data_json.hpp"
#include "content/audio_assets.hpp"
#include "content/game_content.hpp"
#include "content/level_kit.hpp"
#include "content/scene_kit.hpp"
#include "flow/difficulty_modifier.hpp"
#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "flow/run_controls.hpp"
#include "flow/scene_loading.hpp"
#include "flow/timer.hpp"
#include "outcome/level_end.hpp"
#include "outcome/objective_manager.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "player/auto_fire_weapon.hpp"
#include "player/bullet_spawner_reference.hpp"

namespace content {
namespace {

// Makes a child of the ship at the given offset, carrying one weapon and an audio source on the
// "Effects" group. The source is added before the weapon, so it is already there when the weapon
// component is created. The weapon is returned so the caller can set its fields and reach its
// object.
template <class Weapon>
Weapon& mount(eng::World& world, const char* name, eng::GameObject& ship, eng::Vec3 offset) {
    eng::GameObject& m = kit::object(world, name, &ship, offset);
    m.addComponent<eng::AudioSource>().outputGroup = "Effects";
    return m.addComponent<Weapon>();
}

// The player object with the five ships under it; only the chosen one is shown.
eng::GameObject& buildPlayer(eng::World& world, std::vector<eng::Ref<eng::GameObject>>& ships) {
    eng::GameObject& player = kit::object(world, "Player", nullptr, {0, 0, -6});
    player.setTag("Player");
    // This component collects the weapon mounts, so each m_ field below has to receive the mount
    // of the ship it belongs to.
    auto& mounts = player.addComponent<BulletSpawnerReference>();
    // The order is binding: made[0] to made[4] below pick the ships by their place here, and the
    // same order is appended to the caller's list. Swapping two names would put weapons on the
    // wrong ships.
    const char* names[] = {"HillsShatterer", "StrikingCarter", "ChariotOfTheGods", "ScreamingDeath",
                           "RagingPony"};
    std::vector<eng::GameObject*> made;
    for (const char* n : names) {
        made.push_back(&kit::object(world, n, &player));
        // Appends without clearing, so the positions match the names above only if the list comes
        // in empty.
        ships.emplace_back(*made.back());
    }
    mounts.m_HSSpawner =
        mount<PlayerAutoBomb>(world, "BombSpawn", *made[0], {0, 0, 0.8f}).gameObject();
    mounts.m_SCSpawner =
        mount<PlayerAutoLance>(world, "LanceSpawn", *made[1], {0, 0, 0.9f}).gameObject();
    // This ship carries two guns, mirrored about its middle at x -0.45 and 0.45.
    mounts.m_COTGSpawnerL =
        mount<PlayerAutofire>(world, "BulletSpawnL", *made[2], {-0.45f, 0, 0.6f}).gameObject();
    mounts.m_COTGSpawnerR =
        mount<PlayerAutofire>(world, "BulletSpawnR", *made[2], {0.45f, 0, 0.6f}).gameObject();
    // Held by reference because the radius has to be set on the weapon before its object is handed
    // to the mounts.
    auto& nova = mount<PlayerAutofireNova>(world, "NovaSpawn", *made[3], {0, 0, 0});
    nova.radius = 3.0f;
    mounts.m_SDSpawner = nova.gameObject();
    // Three mounts of one weapon type; the flags bsL, bsC and bsR are what tells them apart, so
    // each mount gets exactly one.
    auto& left = mount<PlayerAutoArcFire>(world, "ArcSpawnL", *made[4], {-0.5f, 0, 0.5f});
    left.bsL = true;
    auto& centre = mount<PlayerAutoArcFire>(world, "ArcSpawnC", *made[4], {0, 0, 0.8f});
    centre.bsC = true;
    auto& right = mount<PlayerAutoArcFire>(world, "ArcSpawnR", *made[4], {0.5f, 0, 0.5f});
    right.bsR = true;
    mounts.m_RGSpawnerL = left.gameObject();
    mounts.m_RGSpawnerC = centre.gameObject();
    mounts.m_RGSpawnerR = right.gameObject();
    return player;
}

} // namespace

void buildLevel01(eng::World& world) {
    // The control object comes first, so it is awake before anything reads the difficulty.
    eng::GameObject& control = kit::object(world, "LevelInitialization");
    auto& init = control.addComponent<LevelInitialization>();
    auto& ready = control.addComponent<GameReady>();
    // Kept for the whole function, since the spawner and the boundary further down read from the
    // same file.
    data::Reader level("levels/Level01.json");
    level::fillDifficulty(level, control.addComponent<DifficultyModifier>());
    control.addComponent<ObjectiveManager>();
    // The name given here goes into the store keys of the star quotas, so changing it would point
    // the level at other saved entries.
    level::fillQuotas(level, "Level01", control.addComponent<VictoryConditions>());

    eng::GameObject& music = kit::object(world, "AudioManager");
    auto& track = music.addComponent<eng::AudioSource>();
    track.clip = content::clip("Level01");
    track.outputGroup = "Music";
    auto& controller = music.addComponent<audioController>();
    // The controller gets the same clip the source starts with, next to the boss track.
    controller.mainMusic = track.clip;
    controller.bossMusic = content::clip("Boss");
    music.addComponent<audioFade>();

    kit::object(world, "Level End").addComponent<levelEnd>().newTrack = content::clip("Victory");
    level::buildEnemyManager(world, level);
    level::buildCollectibleContainer(world);
    level::buildEscapeBoundary(world, level);
    // Fills the control object's ship list made above; the returned player is not needed here.
    buildPlayer(world, init.characterObjIndex);

    eng::GameObject& canvas = kit::object(world, "Canvas");
    eng::GameObject& hud = kit::object(world, "HUD", &canvas);
    auto& timer = hud.addComponent<Timer>();
    timer.timerText = kit::text(world, "TimerText", &hud, {640, 1800, 400, 80}, "0:0.000", 44);
    kit::text(world, "RuvuruzavText", &hud, {40, 1800, 400, 80}, "0", 44);
    // One click has two listeners on this button: the UnpauseGame one is added first, then the
    // LevelLoad one. Both components sit on the button's own object.
    auto& menu = kit::button(world, "ReturnToMenu", &hud, {40, 40, 300, 100}, "Menu");
    auto& unpause = menu.gameObject().addComponent<UnpauseGame>();
    // The listener holds a Ref and looks it up at the click, so a component that is gone by then
    // makes the click do nothing instead of reaching a dead object.
    menu.onClick.addListener([ref = eng::Ref<UnpauseGame>(unpause)] {
        if (UnpauseGame* u = ref.get())
            u->ReturnToMainMenuButtonClick();
    });
    auto& back = menu.gameObject().addComponent<LevelLoad>();
    menu.onClick.addListener([ref = eng::Ref<LevelLoad>(back)] {
        if (LevelLoad* l = ref.get())
            l->OnButtonClick();
    });

    eng::GameObject& panel = kit::object(world, "ReadyPanel", &canvas);
    kit::text(world, "ReadyTitle", &panel, {90, 1100, 900, 160}, "Ready?", 96);
    auto& go = kit::button(world, "ReadyButton", &panel, {290, 700, 500, 160}, "GO");
    go.onClick.addListener([ref = eng::Ref<GameReady>(ready)] {
        if (GameReady* r = ref.get())
            r->EndDialog();
    });
    // Filled in last because GameReady is created at the top, long before the panel and the
    // display it refers to exist.
    ready.readyPanel = panel;
    ready.HUDObject = hud;
}

} // namespace content
