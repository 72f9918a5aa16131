/*
 * Destroys the object of whatever collider leaves the trigger, without checking its kind.
 * SendSpawnInfo() logs only objects that carry a SpawnInfo and passes over others silently.
 */
#include "enemies/trigger_collider_destroy.hpp"

#include "enemies/spawn_info.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"

void TriggerColliderDestroy::SendSpawnInfo(eng::GameObject& spawn) {
    if (const SpawnInfo* info = spawn.getComponent<SpawnInfo>())
        eng::log::info(info->describe("Escaped scene. Game Object "));
}

void TriggerColliderDestroy::onTriggerExit(eng::Collider& other) {
    world().destroy(other.gameObject());
}
