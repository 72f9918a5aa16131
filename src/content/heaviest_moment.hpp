#pragma once
// The heaviest moment of an Insane level, made of the game's own templates, for the benchmarks
// (ruvu_bench's heaviestMoment and the web build's ?bench=heaviest page): enemies inside the
// ship's stream of shots going up, enemy shots coming down and stones flying to the ship.
namespace eng {
class World;
}

namespace content {

struct MomentCounts {
    int enemies, enemyShotsEach, playerShots, stones;
};
inline constexpr MomentCounts kHeaviestMoment{64, 2, 2048, 2048};

// Puts the moment into the level playing in `world`, spread over the field with a fixed seed.
void fillHeaviestMoment(eng::World& world, const MomentCounts& counts);

} // namespace content
