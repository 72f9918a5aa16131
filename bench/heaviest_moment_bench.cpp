// The heaviest moment of an Insane level, built from the game's own templates inside Level01:
// 64 enemies inside the ship's stream of 2,048 shots going up (so hits and kills come every
// step), two enemy shots each on their way down, and 2,048 stones flying to the ship. Each run
// builds the moment afresh, lets three frames settle the starts, then times ten frames of the
// game step alone and of the step with the CPU side of the picture (the scene gathered with the
// particles' records, the meshes batched, the ribbons and the interface painted).
// Reports per frame: the mean time, the worst frame (`worst_ms`), the heap allocations, and the
// objects alive; the drawn ones also the picture's parts (`gather_ms`, the particles' records
// included, `batch_ms`, `ribbons_ms`, `ui_ms`). `/10` is the moment, `/1` a tenth of its counts and
// `/40` four times them. Target: under 1 ms a frame; the cost growing from /10 to /40 with an
// exponent of at most 1.05 (log(time40 / time10) / log 4).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "content/game_content.hpp"
#include "content/heaviest_moment.hpp"
#include "flow/game_ready.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/font.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/scene_draw.hpp"
#include "platform/render/ui_draw.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleFrames = 3;
constexpr int kTimedFrames = 10;
constexpr double kFrame = 1.0 / 60.0;

using Counts = content::MomentCounts;
constexpr Counts kFull = content::kHeaviestMoment;
constexpr Counts kTenth{6, 2, 205, 205};
constexpr Counts kFourfold{256, 2, 8192, 8192};

// The benchmark's argument: 10 the moment, 1 a tenth, 40 four times.
Counts countsFor(std::int64_t arg) {
    return arg == 40 ? kFourfold : arg == 10 ? kFull : kTenth;
}

class Level {
public:
    explicit Level(keys::Difficulty difficulty = keys::Difficulty::Insane) {
        auto store = std::make_unique<eng::MemoryStore>();
        store->setInt(keys::difficultySelected, static_cast<int>(difficulty));
        world.setStore(std::move(store));
        content::registerGame(world);
        scenes_ = &eng::scenes(world);
        level_ = scenes_->buildIndexOf("Level01");
        scenes_->loadNow(world, level_); // decodes the tracks once, before any timing
    }

    // The level afresh, past its ready panel (GO pressed, as a player would).
    void reload() {
        scenes_->loadNow(world, level_);
        world.step(kFrame);
        if (GameReady* ready = world.findObjectOfType<GameReady>())
            if (eng::GameObject* panel = ready->readyPanel.get())
                if (auto* go = panel->getComponentInChildren<eng::Button>())
                    go->click();
        world.step(kFrame);
    }

    void fill(const Counts& n) { content::fillHeaviestMoment(world, n); }

    eng::World world;

private:
    eng::SceneManager* scenes_ = nullptr;
    int level_ = -1;
};

// The CPU side of a frame's picture, as the GL renderer prepares it.
class Picture {
public:
    // Seconds spent in each part, summed over the frames prepared since the last clear.
    struct Parts {
        double gather = 0, batch = 0, ribbons = 0, ui = 0;
    };

    void prepare(eng::World& world) {
        Clock::time_point t0 = Clock::now();
        const auto lap = [&t0](double& part) {
            const Clock::time_point t1 = Clock::now();
            part += std::chrono::duration<double>(t1 - t0).count();
            t0 = t1;
        };
        eng::gatherScene(world, items_);
        lap(parts.gather);
        for (const eng::Camera* camera : items_.cameras) {
            const eng::Transform& t = camera->transform();
            eng::batchMeshes(items_, t.position(), t.forward(), batches_);
            lap(parts.batch);
            eng::buildRibbons(items_, *camera, ribbons_);
            lap(parts.ribbons);
        }
        painter_.paint(world, 1080, 1920, ui_);
        lap(parts.ui);
        benchmark::DoNotOptimize(batches_.instances.data());
        benchmark::DoNotOptimize(items_.particleRecords.data());
        benchmark::DoNotOptimize(ribbons_.data());
        benchmark::DoNotOptimize(ui_.data());
    }

    Parts parts;

private:
    std::unique_ptr<eng::Font> font_ = eng::loadFont(eng::defaultFontPath()); // the HUD's text
    eng::UiPainter painter_{font_.get()};
    eng::SceneItems items_;
    eng::MeshBatches batches_;
    std::vector<eng::EffectVertex> ribbons_;
    std::vector<eng::UiVertex> ui_;
};

template <bool WithPicture> void heaviestMoment(benchmark::State& state, Counts counts) {
    static Level* level = new Level(); // one world for every run: its scene reloads
    Picture picture;
    // One untimed pass of the moment first: a game's renderer has kept its scratch from the
    // frames before, so the picture's has grown to the moment's size too.
    level->reload();
    level->fill(counts);
    for (int i = 0; i < kSettleFrames + kTimedFrames; ++i) {
        level->world.step(kFrame);
        if (WithPicture)
            picture.prepare(level->world);
    }
    double allocations = 0, objects = 0, frames = 0, worst = 0, particles = 0, events = 0;
    Picture::Parts parts;
    for (auto _ : state) {
        level->reload();
        level->fill(counts);
        for (int i = 0; i < kSettleFrames; ++i) {
            level->world.step(kFrame);
            if (WithPicture)
                picture.prepare(level->world);
        }
        objects += static_cast<double>(level->world.liveObjectCount());
        const std::uint64_t allocatedBefore = bench::allocations();
        bench::watch(true);
        picture.parts = {};
        double seconds = 0;
        for (int i = 0; i < kTimedFrames; ++i) {
            const Clock::time_point start = Clock::now();
            level->world.step(kFrame);
            if (WithPicture)
                picture.prepare(level->world);
            const double frame = std::chrono::duration<double>(Clock::now() - start).count();
            seconds += frame;
            worst = std::max(worst, frame);
            events += static_cast<double>(eng::physics(level->world).lastStep().events);
        }
        bench::watch(false);
        parts.gather += picture.parts.gather;
        parts.batch += picture.parts.batch;
        parts.ribbons += picture.parts.ribbons;
        parts.ui += picture.parts.ui;
        allocations += static_cast<double>(bench::allocations() - allocatedBefore);
        eng::SceneItems drawn;
        eng::gatherScene(level->world, drawn);
        for (const eng::ParticleSystem* p : drawn.particles)
            particles += p->particleCount();
        frames += kTimedFrames;
        state.SetIterationTime(seconds / kTimedFrames);
    }
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["objects"] = objects / static_cast<double>(state.iterations());
    state.counters["particles"] = particles / static_cast<double>(state.iterations());
    state.counters["events_per_frame"] = events / frames;
    state.counters["time_scale"] = level->world.time().timeScale;
    if (WithPicture) {
        const auto perFrameMs = [&](double seconds) { return seconds * 1000.0 / frames; };
        state.counters["gather_ms"] = perFrameMs(parts.gather);
        state.counters["batch_ms"] = perFrameMs(parts.batch);
        state.counters["ribbons_ms"] = perFrameMs(parts.ribbons);
        state.counters["ui_ms"] = perFrameMs(parts.ui);
    }
}

void BM_HeaviestMoment(benchmark::State& state) {
    heaviestMoment<false>(state, countsFor(state.range(0)));
}
void BM_HeaviestMomentDrawn(benchmark::State& state) {
    heaviestMoment<true>(state, countsFor(state.range(0)));
}
BENCHMARK(BM_HeaviestMoment)
    ->Name("heaviestMoment")
    ->Arg(10)
    ->Arg(1)
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaviestMomentDrawn)
    ->Name("heaviestMoment/drawn")
    ->Arg(10)
    ->Arg(1)
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A plain stretch of Level01 on Normal: the ship firing by itself from where it starts, waves
// coming and dying, from fifteen seconds after GO (the level's objects have come and gone for a
// while, so their storage is there to reuse). Reports the heap allocations per frame (target:
// none) and the time scale at the end (1: the ship still flies).
void BM_SteadyFlight(benchmark::State& state) {
    Level level(keys::Difficulty::Normal);
    level.reload();
    for (int i = 0; i < 900; ++i)
        level.world.step(kFrame);
    double allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocations();
        bench::watch(true);
        level.world.step(kFrame);
        bench::watch(false);
        allocations += static_cast<double>(bench::allocations() - before);
        ++frames;
    }
    state.counters["allocs_per_frame"] = allocations / frames;
    state.counters["objects"] = static_cast<double>(level.world.liveObjectCount());
    state.counters["time_scale"] = level.world.time().timeScale;
}
BENCHMARK(BM_SteadyFlight)->Name("steadyFlight")->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
