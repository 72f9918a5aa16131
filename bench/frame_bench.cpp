// Cost of World::step per behaviour per frame, for scenes of 1,000 and 10,000 objects.
// Target: under 20 ns for a behaviour with an empty update.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/core/world.hpp"

namespace {

// Overrides no hook: after its first frame the loop should not visit it at all.
struct Inert : eng::Component {};

// The bare price of one update call a frame.
struct EmptyUpdate : eng::Component {
    void update() override {}
};

template <class Behaviour> void frameCost(benchmark::State& state) {
    const std::int64_t count = state.range(0);
    eng::World world;
    {
        eng::World::BuildScope scene(world);
        for (std::int64_t i = 0; i < count; ++i)
            world.createObject("ship").addComponent<Behaviour>();
    }
    // The first frames run start and drop the hooks nobody overrides.
    for (int i = 0; i < 3; ++i)
        world.step(1.0 / 60.0);

    for (auto _ : state)
        world.step(1.0 / 60.0);

    // Seconds per (behaviour x frame), printed as ns.
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(frameCost, Inert)->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(frameCost, EmptyUpdate)->Arg(1000)->Arg(10000);

} // namespace
