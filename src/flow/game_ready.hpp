#pragma once
#include "platform/core/component.hpp"

class BulletSpawnerReference;
class SpawnEnemy;

// Holds the run on the ready panel and starts it when the panel is dismissed.
class GameReady : public eng::Component {
public:
    // The run's pause flag: set while waiting on the ready panel and after a failed level.
    static inline bool gamePaused = false;

    eng::Ref<eng::GameObject> readyPanel;
    eng::Ref<eng::GameObject> HUDObject;

    void GameStart();
    // Bound to the ready panel's control.
    void EndDialog();
    // Applies gamePaused to the time scale.
    void GameStop();
    void StartAutoFire();

    void start() override;

private:
    eng::Ref<SpawnEnemy> spawnEnemy;
    eng::Ref<BulletSpawnerReference> m_BulletSpawnerReference;
};
