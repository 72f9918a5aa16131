/*
 * Fetches the RunState owned by the given world, so callers with the same world share one object.
 */
#include "run/run_state.hpp"

#include "platform/core/world.hpp"

RunState& runState(eng::World& world) {
    return world.system<RunState>();
}
