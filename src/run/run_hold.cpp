/*
 * Turns the shared pause flag into time scale 0 or 1, so the flag must be set before the call.
 */
#include "run/run_hold.hpp"

#include "platform/core/world.hpp"
#include "run/run_state.hpp"

void RunHold::GameStop() {
    world().setTimeScale(runState(world()).gamePaused ? 0.0f : 1.0f);
}
