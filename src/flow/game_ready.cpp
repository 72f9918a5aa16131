/*
 * Holds a level on its ready panel and sets it going once the panel is dismissed. GameStart raises
 * gamePaused and swaps the HUD for the panel; EndDialog reverses both, changes the music, asks the
 * spawner for its next enemy and starts the ship's automatic weapons. The spawner and the weapon
 * mounts are looked up in start(), which therefore has to run before EndDialog.
 */
#include "flow/game_ready.hpp"

#include "enemies/spawn_enemy.hpp"
#include "flow/singleton.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "player/auto_fire_weapon.hpp"
#include "player/bullet_spawner_reference.hpp"
#include "run/run_state.hpp"

namespace {
void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get())
        o->setActive(active);
}

// A missing mount or weapon is passed over silently, so one absent part doesn't keep the other
// mounts from firing.
template <class Weapon> void fire(const eng::Ref<eng::GameObject>& mount) {
    if (eng::GameObject* m = mount.get())
        if (Weapon* weapon = m->getComponent<Weapon>())
            weapon->InvokeAutoFire();
}
} // namespace

void GameReady::start() {
    runState(world()).gameOver = false;
    if (eng::GameObject* player = world().findWithTag("Player"))
        m_BulletSpawnerReference = player->getComponent<BulletSpawnerReference>();
    else
        eng::log::warning("GameReady: Game object of tag Player can't be found.");
    if (eng::GameObject* manager = world().find("EnemyManager"))
        spawnEnemy = manager->getComponent<SpawnEnemy>();
    else
        eng::log::warning("GameReady: Game object of tag EnemyManager can't be found.");
}

void GameReady::GameStart() {
    // Set before GameStop(), which turns the flag into a time scale. GameStart uses neither
    // reference found by start(), so it may be called before it.
    runState(world()).gamePaused = true;
    GameStop();
    setActive(HUDObject, false);
    setActive(readyPanel, true);
}

void GameReady::EndDialog() {
    RunState& run = runState(world());
    run.gamePaused = false;
    GameStop();
    setActive(readyPanel, false);
    setActive(HUDObject, true);
    if (Singleton* music = Singleton::instance(world()))
        if (auto* source = music->getComponent<eng::AudioSource>()) {
            source->stop();
            // A jukebox song is not heard again (the menu puts its theme back): freed now, not
            // held through the level.
            source->clip = nullptr;
        }
    if (eng::AudioSource* bgm = run.BGM.get())
        bgm->play();
    // Empty when start() found no EnemyManager or no SpawnEnemy on it; the run then begins without
    // this call.
    if (SpawnEnemy* spawner = spawnEnemy.get())
        spawner->SpawnNextEnemy();
    StartAutoFire();
}

void GameReady::StartAutoFire() {
    const BulletSpawnerReference* mounts = m_BulletSpawnerReference.get();
    if (mounts == nullptr)
        return;
    // The ship index picks both weapon type and mounts: ship 2 fires from two mounts, ship 4 from
    // three, the others from one. An index outside 0 to 4 starts no weapon.
    switch (runState(world())._character) {
    case 0:
        fire<PlayerAutoBomb>(mounts->m_HSSpawner);
        break;
    case 1:
        fire<PlayerAutoLance>(mounts->m_SCSpawner);
        break;
    case 2:
        fire<PlayerAutofire>(mounts->m_COTGSpawnerL);
        fire<PlayerAutofire>(mounts->m_COTGSpawnerR);
        break;
    case 3:
        fire<PlayerAutofireNova>(mounts->m_SDSpawner);
        break;
    case 4:
        fire<PlayerAutoArcFire>(mounts->m_RGSpawnerL);
        fire<PlayerAutoArcFire>(mounts->m_RGSpawnerC);
        fire<PlayerAutoArcFire>(mounts->m_RGSpawnerR);
        break;
    default:
        break;
    }
}
