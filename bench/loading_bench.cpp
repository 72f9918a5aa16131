// Entering Level01 from the menu: through the "Loader", whose background load decodes the
// first seconds of the level's tracks a second of sound per frame (the rest is decoded behind
// the level), against building it at once (the old way, which decodes them whole inside one
// frame). Reports the longest frame, the frames taken and the total.
// Target: no loading frame over 16 ms on this machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "content/audio_assets.hpp"
#include "content/game_content.hpp"
#include "flow/scene_loading.hpp"
#include "platform/core/world.hpp"
#include "platform/render/font.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/memory_store.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

template <bool ThroughTheLoader> void enterLevel01(benchmark::State& state) {
    double longest = 0, total = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        eng::World world;
        world.setStore(std::make_unique<eng::MemoryStore>());
        content::registerGame(world);
        eng::SceneManager& scenes = eng::scenes(world);
        scenes.loadNow(world, scenes.buildIndexOf("MainMenu"));
        world.step(1.0 / 60);
        content::clearClipCache(); // the level's tracks are not decoded yet
        state.ResumeTiming();

        if (ThroughTheLoader) {
            LoadingData::m_LoadData(world) = "Level01";
            scenes.load("Loader");
        } else {
            scenes.load("Level01");
        }
        longest = 0;
        frames = 0;
        const Clock::time_point start = Clock::now();
        while (scenes.activeScene() != "Level01" && frames < 10000) {
            const Clock::time_point t = Clock::now();
            world.step(1.0 / 60);
            longest = std::max(longest, millisecondsSince(t));
            ++frames;
        }
        total = millisecondsSince(start);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames;
    state.counters["total_ms"] = total;
}

// What is left once the tracks are decoded: building the level's objects in its one frame.
void buildLevel01(benchmark::State& state) {
    eng::World world;
    world.setStore(std::make_unique<eng::MemoryStore>());
    content::registerGame(world);
    eng::SceneManager& scenes = eng::scenes(world);
    scenes.loadNow(world, scenes.buildIndexOf("Level01")); // decodes the tracks once
    for (auto _ : state)
        scenes.loadNow(world, scenes.buildIndexOf("Level01"));
}
BENCHMARK(buildLevel01)->Name("BuildLevel01/TracksDecoded")->Unit(benchmark::kMillisecond);

// The font at a windowed start: reading the atlas the build baked, against baking the atlas
// from the TrueType font as every start did before.
void loadFont(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        auto font = eng::Font::fromFile(path);
        if (!font) {
            state.SkipWithError(("no font at " + path).c_str());
            break;
        }
        benchmark::DoNotOptimize(font.get());
    }
}
BENCHMARK_CAPTURE(loadFont, atlas, eng::defaultFontPath())
    ->Name("LoadFont/BuiltAtlas")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadFont, ttf, eng::defaultTtfPath())
    ->Name("LoadFont/BakedFromTtf")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_TEMPLATE(enterLevel01, true)
    ->Name("EnterLevel01/ThroughTheLoader")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(enterLevel01, false)
    ->Name("EnterLevel01/AtOnce")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
