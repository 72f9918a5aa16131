#include "interface/calm_flash.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/particle_system.hpp"
#include "run/store_keys.hpp"

namespace {
// The brightest channel a calmed colour keeps, and how much of its opacity.
constexpr float kBrightest = 0.45f;
constexpr float kOpacity = 0.6f;

eng::Color calm(eng::Color c) {
    const float top = std::max({c.r, c.g, c.b});
    const float scale = top > kBrightest ? kBrightest / top : 1.0f;
    return {c.r * scale, c.g * scale, c.b * scale, c.a * kOpacity};
}
} // namespace

bool reduceFlashes(eng::World& world) {
    return keys::readInt(world.store(), keys::reduceFlashes) == 1;
}

void CalmFlash::awake() {
    // Before the first burst: a system emits from its first simulated frame.
    eng::ParticleSystem* p = getComponent<eng::ParticleSystem>();
    if (p == nullptr || !reduceFlashes(world()))
        return;
    p->startColor = calm(p->startColor);
    p->colorOverLifetimeStart = calm(p->colorOverLifetimeStart);
    p->colorOverLifetimeEnd = calm(p->colorOverLifetimeEnd);
}
