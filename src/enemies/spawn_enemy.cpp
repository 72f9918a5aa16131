#include "enemies/spawn_enemy.hpp"

void SpawnEnemy::SpawnNextEnemy() {
    ++scheduleStarts_;
}
