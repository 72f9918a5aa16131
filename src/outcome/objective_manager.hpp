#pragma once
#include "platform/core/component.hpp"

class levelEnd;
class WaveProgress;

// Counts the live enemies on the level's control object; when the count falls to zero after
// the spawner has reached its last entry, the level is completed.
class ObjectiveManager : public eng::Component {
public:
    int enemyCount = 0;

    // One enemy has left the scene (killed, escaped or removed).
    void EnemyDestroyed();
    void AddEnemy() { ++enemyCount; }

    void start() override;

private:
    eng::Ref<levelEnd> endLevel;
    eng::Ref<WaveProgress> spawnEnemy; // the SpawnEnemy of "EnemyManager"
};
