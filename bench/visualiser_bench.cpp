// The jukebox's visualiser in a steady frame of music: the spectrum folded into bands, 16 bars,
// two lines, a light and the ring of 512 cubes drawn as one mesh. Reports the heap allocations
// per frame, which should be none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "alloc_count.hpp"
#include "audio/audio_visual.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"
#include "platform/store/memory_store.hpp"

namespace {

// Builds one minute of mono sound, 60 * 44100 = 2,646,000 samples. The 880 Hz tone is multiplied
// by a slow sin(3t), so the spectrum changes from frame to frame and the bars have something to
// follow; the 110 Hz tone holds steady. The two amplitudes add up to at most 0.5, well inside the
// range of -1 to 1.
eng::ClipRef music() {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = "Chord";
    c->frequency = 44100;
    c->channels = 1;
    c->samples = 60 * 44100;
    c->pcm.resize(static_cast<std::size_t>(c->samples));
    for (long long i = 0; i < c->samples; ++i) {
        const double t = static_cast<double>(i) / 44100.0;
        c->pcm[static_cast<std::size_t>(i)] =
            static_cast<float>(0.3 * std::sin(2 * 3.14159265 * 110 * t) +
                               0.2 * std::sin(2 * 3.14159265 * 880 * t) * std::sin(3 * t));
    }
    return c;
}

void BM_VisualiserFrame(benchmark::State& state) {
    eng::World world(1);
    world.setStore(std::make_unique<eng::MemoryStore>());
    eng::GameObject& speaker = world.createObject("ArchiveMusic");
    auto& source = speaker.addComponent<eng::AudioSource>();
    source.clip = music();
    // A minute of clip lasts 3600 steps and the benchmark may run longer, so the clip has to loop
    // or later frames would measure silence.
    source.loop = true;
    source.play();
    eng::GameObject& root = world.createObject("AudioVisualiser");
    root.addComponent<AudioVisual>().aController = speaker;
    for (const char* name : {"LineRendererL", "LineRendererR"}) {
        eng::GameObject& lineObject = world.createObject(name, &root.transform());
        auto& lines = lineObject.addComponent<AudioLineRenderer>();
        lines.line = lineObject.addComponent<eng::LineRenderer>();
        for (int b = 0; b < AudioVisual::kBands; ++b) {
            eng::GameObject& bar = world.createObject("Bar", &lineObject.transform());
            // Each of the two lines gets its own full set of bars, one per band, and EQObj lists
            // them in band order.
            bar.addComponent<ParamCube>().band = b;
            lines.EQObj.emplace_back(bar);
        }
    }
    eng::GameObject& glow = world.createObject("Light", &root.transform());
    glow.addComponent<eng::Light>();
    glow.addComponent<AudioOnLights>().band = 1;
    eng::GameObject& ring = world.createObject("Ring", &root.transform());
    auto& cubes = ring.addComponent<AudioVisualInstantiate>();
    cubes.sampleCubePrefab = {
        "Cube", [](eng::World& w) -> eng::GameObject& { return w.createObject("Cube"); }};
    auto& drawn = ring.addComponent<AudioRingMesh>();
    drawn.ring = cubes;
    drawn.cube = std::make_shared<eng::Mesh>(eng::shapes::box({1, 1, 1}));
    // Two simulated seconds pass before anything is counted, which keeps one-time start-up
    // allocations out of the figure.
    for (int i = 0; i < 120; ++i)
        world.step(1.0 / 60.0);

    double allocations = 0, frames = 0;
    for (auto _ : state) {
        // The counter is read right around the step, so the benchmark's own work between frames is
        // not counted.
        const std::uint64_t before = bench::allocations();
        world.step(1.0 / 60.0);
        allocations += static_cast<double>(bench::allocations() - before);
        ++frames;
    }
    // An average, so even one allocation in 1000 frames shows up, as 0.001.
    state.counters["allocs_per_frame"] = allocations / frames;
}
BENCHMARK(BM_VisualiserFrame)->Name("visualiserFrame")->Unit(benchmark::kMicrosecond);

} // namespace
