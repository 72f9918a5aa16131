#pragma once
#include "run/run_hold.hpp"

class BulletSpawnerReference;
class SpawnEnemy;

// Holds the run on the ready panel and starts it when the panel is dismissed. Its pause flag
// gamePaused lives in the world's RunState; GameStop() applies it to the time scale.
class GameReady : public RunHold {
public:
    eng::Ref<eng::GameObject> readyPanel;
    eng::Ref<eng::GameObject> HUDObject;

    void GameStart();
    // Bound to the ready panel's control.
    void EndDialog();
    void StartAutoFire();

    void start() override;

private:
    eng::Ref<SpawnEnemy> spawnEnemy;
    eng::Ref<BulletSpawnerReference> m_BulletSpawnerReference;
};
