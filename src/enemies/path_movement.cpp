#include "enemies/path_movement.hpp"

#include "enemies/path_editor.hpp"
#include "platform/core/world.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/run_choice.hpp"

void PathMovement::start() {
    if (PathEditor* own = getComponentInChildren<PathEditor>())
        pathToFollow = own;
    // Without the level's control object the speed stays as the template set it.
    if (findDifficulty(world(), difficultyModifiers, levelInitialization) == nullptr)
        return;
    const DifficultyModifier* mod = difficultyModifiers.get();
    const RunChoice* flags = levelInitialization.get();
    if (mod == nullptr || flags == nullptr)
        return;
    if (flags->isHard)
        speed *= mod->dModH_Speed;
    if (flags->isInsane)
        speed *= mod->dModI_Speed;
}

void PathMovement::fixedUpdate() {
    const PathEditor* path = pathToFollow.get();
    if (path == nullptr || currentWayPointID < 0 ||
        static_cast<std::size_t>(currentWayPointID) >= path->pathObjs.size())
        return;
    const eng::GameObject* point =
        path->pathObjs[static_cast<std::size_t>(currentWayPointID)].get();
    if (point == nullptr) {
        // A waypoint removed from the scene is passed over.
        ++currentWayPointID;
        return;
    }
    // Read now, so a moving waypoint is followed where it is.
    const eng::Vec3 target = point->transform().position();
    const eng::Vec3 here = transform().position();
    // Measured before the move: the turn to the next waypoint comes one step after the enemy
    // is within reach.
    const float distance = eng::Vec3::distance(target, here);
    transform().setPosition(
        eng::Vec3::moveTowards(here, target, speed * world().time().fixedDeltaTime));
    if (distance <= reachDistance)
        ++currentWayPointID;
}
