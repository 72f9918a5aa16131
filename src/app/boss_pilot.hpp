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
    // A boss about to touch the ship, or rushing by: `target` is where to go (out of its way,
    // or where the ship is, so that nothing draws it into the rush). False when neither.
    bool escape(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target);
    // With a boss about and nothing to flee: where to shoot it from, below it and out of reach,
    // weaving, or, while it sits too low to get under, above it to draw its next rush up.
    // False when no boss lives.
    bool attack(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3& target);
    // `wanted`, or the nearest step towards it whose way does not pass a boss's reach.
    eng::Vec3 safe(eng::World& world, eng::Vec3 ship, const Boundary& box, eng::Vec3 wanted);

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
    // How far `point` is outside the reach of every boss and of where they are heading.
    float clearance(eng::Vec3 point) const;
    // The least clearance along the straight way from `from` to `to`.
    float wayClearance(eng::Vec3 from, eng::Vec3 to) const;

    std::vector<Seen> seen_;
    std::uint64_t lookedAt_ = 0;
};
