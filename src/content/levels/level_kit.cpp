/*
 * Turns one row of the level table into the parts of a level scene that enemies and outcome depend
 * on. The two fill functions copy numbers and store keys into components the caller has already
 * made, while the build functions create the named objects themselves. They share no state beyond
 * the world and the row.
 */
#include "content/levels/level_kit.hpp"

#include <string>

#include "content/levels/level_waves.hpp"
#include "content/levels/power_up_settings.hpp"
#include "content/scene_kit.hpp"
#include "enemies/path_editor.hpp"
#include "enemies/spawn_enemy.hpp"
#include "enemies/trigger_collider_destroy.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "player/power_up.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/store_keys.hpp"

namespace content::level {

// The cast limits the assignment to the DifficultyValues part, so whatever else DifficultyModifier
// holds keeps its value.
void fillDifficulty(const levels::LevelRow& row, DifficultyModifier& m) {
    static_cast<DifficultyValues&>(m) = row.multipliers;
}

void fillQuotas(const levels::LevelRow& row, VictoryConditions& v) {
    struct Slot {
        keys::Difficulty difficulty;
        int* quota[3];
        std::string* key[3];
    };
    // Must stay in the order of row.quotas, since one index walks both. For d = 1 and star = 2,
    // row.quotas[1][2] goes to v_HardQuota3S, and _HardVictoryKey3Star gets the key for star 3:
    // the index counts from 0, the key from 1.
    const Slot slots[] = {
        {keys::Difficulty::Normal,
         {&v.v_NormalQuota1S, &v.v_NormalQuota2S, &v.v_NormalQuota3S},
         {&v._NormalVictoryKey1Star, &v._NormalVictoryKey2Star, &v._NormalVictoryKey3Star}},
        {keys::Difficulty::Hard,
         {&v.v_HardQuota1S, &v.v_HardQuota2S, &v.v_HardQuota3S},
         {&v._HardVictoryKey1Star, &v._HardVictoryKey2Star, &v._HardVictoryKey3Star}},
        {keys::Difficulty::Insane,
         {&v.v_InsaneQuota1S, &v.v_InsaneQuota2S, &v.v_InsaneQuota3S},
         {&v._InsaneVictoryKey1Star, &v._InsaneVictoryKey2Star, &v._InsaneVictoryKey3Star}},
    };
    for (std::size_t d = 0; d < 3; ++d)
        for (std::size_t star = 0; star < 3; ++star) {
            *slots[d].quota[star] = row.quotas[d][star];
            *slots[d].key[star] =
                keys::levelStarQuota(row.name, slots[d].difficulty, static_cast<int>(star) + 1);
        }
}

void buildEnemyManager(eng::World& world, const levels::LevelRow& row) {
    eng::GameObject& manager = kit::object(world, "EnemyManager");
    auto& spawner = manager.addComponent<SpawnEnemy>();
    fillPowerUp(world, row.powerUp, manager.addComponent<PowerUp>());
    manager.addComponent<eng::AudioSource>().outputGroup = "Effects";
    // Keeps the row's order, so entry i of _spawnPoints is the object "SpawnPoint" + i at
    // row.spawnPoints[i].
    for (std::size_t i = 0; i < row.spawnPoints.size(); ++i)
        spawner._spawnPoints.emplace_back(
            kit::object(world, "SpawnPoint" + std::to_string(i), &manager, row.spawnPoints[i]));
    spawner.m_JSONFile = levelWaves(world, row);
}

namespace {
// Goes depth first and shares one counter by reference, so numbers never repeat within a path.
// With A holding B, followed by C, the names are Waypoint0 for A, Waypoint1 for B and Waypoint2
// for C.
void buildWaypoint(eng::World& world, const levels::Waypoint& w, eng::GameObject& parent,
                   int& counter) {
    // Waypoints sit at their world place whatever their parent, as a designer lays them out.
    eng::GameObject& point = kit::object(world, "Waypoint" + std::to_string(counter++), &parent);
    point.transform().setPosition(w.at);
    for (const levels::Waypoint& child : w.children)
        buildWaypoint(world, child, point, counter);
}
} // namespace

void buildWaypoints(eng::World& world, const levels::LevelRow& row) {
    kit::object(world, "DestinationL", nullptr, row.destinationL);
    kit::object(world, "DestinationR", nullptr, row.destinationR);
    for (const levels::Path& path : row.paths) {
        eng::GameObject& holder = kit::object(world, path.name);
        // Starts again at 0 for each path, so waypoint names are unique only below their own
        // holder.
        int counter = 0;
        for (const levels::Waypoint& w : path.waypoints)
            buildWaypoint(world, w, holder, counter);
        // The waypoint list is fixed here, as the level stores it; path movers read it as is.
        holder.addComponent<PathEditor>().refreshPathObjs();
    }
}

void buildCollectibleContainer(eng::World& world) {
    eng::GameObject& moving = kit::object(world, "MovingObject");
    kit::object(world, "CollectibleContainer", &moving);
}

void buildEscapeBoundary(eng::World& world, const levels::LevelRow& row) {
    // The object stands at the volume's centre and the collider gets only a size, so moving the
    // object moves the whole boundary.
    eng::GameObject& boundary = kit::object(world, "Boundary", nullptr, row.escapeBoundary.center);
    boundary.setTag("Boundary");
    auto& box = boundary.addComponent<eng::BoxCollider>();
    box.size = row.escapeBoundary.size;
    // As a trigger the box reports what crosses it without blocking it, so ships and shots can
    // pass its edge.
    box.isTrigger = true;
    boundary.addComponent<TriggerColliderDestroy>();
}

} // namespace content::level
