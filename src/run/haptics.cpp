/*
 * Passes a vibration on only while the stored setting is non-zero, reading it afresh for each
 * pulse so a changed option applies at once.
 */
#include "run/haptics.hpp"

#include "platform/core/world.hpp"
#include "run/store_keys.hpp"

namespace haptics {

void pulse(eng::World& world, const eng::Application::Pulse& pulse) {
    if (keys::readInt(world.store(), keys::vibrations) != 0)
        eng::application(world).vibrate(pulse);
}

} // namespace haptics
