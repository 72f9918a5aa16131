#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One entry of a level's wave file.
struct Wave {
    std::string enemyToSpawn; // template name
    std::int32_t spawnPointIndex = 0;
    float timeOfSpawn = 0.0f;   // seconds of music
    bool isBoss = false;        // starts the boss music
    bool isNormalEnemy = false; // spawned from Normal upward
    bool isHardEnemy = false;   // spawned from Hard upward
    bool isInsaneEnemy = false; // spawned on Insane only
};

// A level's schedule, in the order it is played.
struct WaveList {
    std::vector<Wave> wave;
};
