#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/system.hpp"

struct Boundary;
class BossLife;

// The autoplay bot's eye for bosses, which are too big and too fast for its lane dodge. It sees
// what a player sees: where each boss is, how far its hull and shield reach, and where it is
// heading (from how it moved since the last frame).
class BossPilot : public eng::System {
public:
    // A boss about to touch the ship: `target` is where to flee. False when none is.
    bool escape(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target);
    // With a boss about and nothing to flee: where to shoot it from, below it and out of reach,
    // or, while it sits too low to get under, high up to draw its next rush away from the
    // bottom. False when no boss lives.
    bool attack(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target);

private:
    struct Seen {
        eng::Ref<BossLife> boss;
        eng::Vec3 last;
        eng::Vec3 velocity;
        float reach = 0.0f;
        std::uint64_t frame = 0;
    };
    // The bosses alive this frame, brought up to date once per frame.
    const std::vector<Seen>& look(eng::World& world);

    std::vector<Seen> seen_;
    std::uint64_t lookedAt_ = 0;
};
