#pragma once
#include "platform/core/application.hpp"

namespace eng {
class World;
}

// The game's pulses of vibration, each asked for unless the player turned "Vibrations" off.
namespace haptics {

// A hit taken: short, so a run of hits does not blur into one buzz.
inline constexpr eng::Application::Pulse kHit{0.4f, 60};
// The ship's death, a boss's defeat.
inline constexpr eng::Application::Pulse kHeavy{1.0f, 350};

void pulse(eng::World& world, const eng::Application::Pulse& pulse);

} // namespace haptics
