#pragma once
#include "platform/core/component.hpp"

// The wave spawner as the objective counter sees it on "EnemyManager": SpawnEnemy derives from
// it, so the counter reads its progress without reaching up to the enemies.
class WaveProgress : public eng::Component {
public:
    // Raised when the last entry becomes the current one; the objective counter waits for it.
    bool trackIsDone = false;
};
