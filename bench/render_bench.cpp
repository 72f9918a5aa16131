// CPU side of a frame's picture, which the phone pays for before the GPU sees a vertex.
// Targets, on the desktop: a thousand particles simulated in under 50 us, their billboards
// records built in under 100 us, and the main menu's interface (40 widgets) painted in under 200
// us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/models/ship_models.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/font.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/scene_draw.hpp"
#include "platform/render/ui_draw.hpp"
#include "platform/ui/widgets.hpp"

namespace {

// Fills one system with live particles for the two benchmarks below. The cap and the lifetime are
// set before emit() makes the particles. A lifetime of 1000 s lasts about 60 000 steps of 1/60 s,
// so the load does not thin out after a few frames. The reference points into `world`, which must
// outlive it.
eng::ParticleSystem& emitter(eng::World& world, int particles) {
    auto& p = world.createObject("Exhaust").addComponent<eng::ParticleSystem>();
    p.maxParticles = particles;
    p.startLifetime = 1000.0f;
    p.emit(particles);
    return p;
}

void particleSimulation(benchmark::State& state) {
    eng::World world;
    eng::ParticleSystem& p = emitter(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        p.simulate(1.0f / 60.0f);
    // Counts particles rather than steps, so the rates for 1000 and 10000 particles can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(particleSimulation)->Arg(1000)->Arg(10000);

// The particles are never stepped here, so each iteration gathers the same ones and simulation
// time stays out of the figure.
void particleBillboards(benchmark::State& state) {
    eng::World world;
    emitter(world, static_cast<int>(state.range(0)));
    eng::GameObject& cam = world.createObject("Camera");
    cam.transform().localRotation = eng::Quat::euler(90, 0, 0);
    cam.addComponent<eng::Camera>();
    // Lives outside the loop, so the iterations refill one object as successive frames would.
    eng::SceneItems items;
    for (auto _ : state) {
        eng::gatherScene(world, items); // the records are made as the systems are gathered
        // Keeps the compiler from dropping work whose result nobody reads.
        benchmark::DoNotOptimize(items.particleRecords.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(particleBillboards)->Arg(1000)->Arg(10000);

// The main menu's widgets: title, balance, two labelled sliders, ten labelled buttons.
void menuInterface(benchmark::State& state) {
    // Without the font file the pointer stays null and the benchmark still runs, but its figure is
    // then for a menu painted without that font.
    const auto font = std::filesystem::exists(eng::defaultFontPath())
                          ? eng::Font::fromFile(eng::defaultFontPath())
                          : nullptr;
    eng::World world;
    auto text = [&](const char* s, eng::ScreenRect r, float size, eng::GameObject* parent) {
        auto& t = world.createObject("Text", parent ? &parent->transform() : nullptr)
                      .addComponent<eng::Text>();
        t.text = s;
        t.rect = r;
        t.fontSize = size;
    };
    text("Ruvuruzav Skies", {90, 1500, 900, 160}, 96, nullptr);
    text("12 345", {90, 1300, 900, 100}, 64, nullptr);
    for (int i = 0; i < 2; ++i) {
        text(i == 0 ? "Music" : "Sound", {140, 840.0f - 180.0f * i, 800, 60}, 40, nullptr);
        auto& s = world.createObject("Slider").addComponent<eng::Slider>();
        s.rect = {140, 780.0f - 180.0f * i, 800, 50};
    }
    for (int i = 0; i < 10; ++i) {
        eng::GameObject& o = world.createObject("Song");
        auto& img = o.addComponent<eng::Image>();
        // Two rows of five: i = 7 gives column 2 and row 1, so x = 450 and y = 170.
        img.rect = {40.0f + 205.0f * (i % 5), 300.0f - 130.0f * (i / 5), 180, 110};
        o.addComponent<eng::Button>().rect = img.rect;
        text(std::to_string(i + 1).c_str(), img.rect, 48, &o);
    }
    // The painter gets a bare pointer; `font` is declared earlier and so is destroyed after it.
    eng::UiPainter painter(font.get());
    std::vector<eng::UiVertex> out;
    for (auto _ : state) {
        painter.paint(world, 1080, 1920, out);
        benchmark::DoNotOptimize(out.data());
    }
    // The size left by the last paint. It shows whether a change in time came with a change in the
    // amount of geometry.
    state.counters["vertices"] = static_cast<double>(out.size());
}
BENCHMARK(menuInterface);

// Both the style and the mesh are made anew in each iteration, and freeing the mesh is part of the
// measured time.
void shipMesh(benchmark::State& state) {
    for (auto _ : state) {
        eng::Mesh m = content::models::ship(content::models::shipStyle(2));
        benchmark::DoNotOptimize(m.vertices.data());
    }
}
BENCHMARK(shipMesh);

} // namespace
