#include "outcome/objective_manager.hpp"

#include "outcome/level_end.hpp"
#include "outcome/wave_progress.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

void ObjectiveManager::start() {
    // Enemies placed in the scene counted themselves when they were created; this is the
    // count that holds from now on.
    enemyCount = static_cast<int>(world().findAllWithTag("Enemies").size());
    if (eng::GameObject* end = world().find("Level End"))
        endLevel = end->getComponent<levelEnd>();
    if (!endLevel)
        eng::log::warning("Can't find End Level game object.");
    if (eng::GameObject* manager = world().find("EnemyManager"))
        spawnEnemy = manager->getComponent<WaveProgress>();
    if (!spawnEnemy)
        eng::log::warning("Can't find Spawn Enemy object.");
}

void ObjectiveManager::EnemyDestroyed() {
    --enemyCount;
    if (enemyCount > 0)
        return;
    // Enemies removed along with their closing scene count down, but a level that is being
    // unloaded is not completed.
    if (gameObject().destroyPending())
        return;
    const WaveProgress* spawner = spawnEnemy.get();
    if (spawner == nullptr || !spawner->trackIsDone)
        return;
    if (levelEnd* end = endLevel.get())
        end->LevelIsCompleted();
}
