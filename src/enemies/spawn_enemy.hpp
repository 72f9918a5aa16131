#pragma once
#include "platform/core/component.hpp"

// The wave spawner on "EnemyManager". The run control starts it once per run.
class SpawnEnemy : public eng::Component {
public:
    void SpawnNextEnemy();
    // How many times the schedule was started in this scene.
    int scheduleStarts() const { return scheduleStarts_; }

private:
    int scheduleStarts_ = 0;
};
