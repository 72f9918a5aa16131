#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay_pilot.hpp"
#include "app/campaign_pilot.hpp"
#include "app/commands.hpp"
#include "app/run_summary.hpp"
#include "content/game_content.hpp"
#include "content/ship_tables_file.hpp"
#include "menus/time_manager.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/backend/curl/curl_transport.hpp"
#include "platform/backend/headless/headless_loop.hpp"
#include "platform/backend/openal/openal_device.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/core/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/world.hpp"
#include "platform/replay/replay.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/progress_code.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

namespace app {
namespace {

// A headless run without --frames stops after ten minutes of frames.
constexpr std::uint64_t kDefaultHeadlessSeconds = 60 * 10;
// A headless campaign without --frames stops after an hour of frames (Level01 takes some 140 s).
constexpr std::uint64_t kDefaultCampaignSeconds = 60 * 60;

std::string sceneList(const eng::SceneManager& scenes) {
    std::string out;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        if (i > 0)
            out += ", ";
        out += scenes.sceneAt(i)->name;
    }
    return out;
}

// The player's store, with what --difficulty and --ship put in it before the first scene.
std::unique_ptr<eng::SqliteStore> openStore(const Options& options) {
    auto store = eng::SqliteStore::open(storePath(options));
    if (options.difficulty)
        store->setInt(keys::difficultySelected, *options.difficulty);
    // What the hangar leaves behind when it shows a ship.
    if (options.ship)
        ships::flyShip(content::gameShips(), *store, *options.ship);
    return store;
}

// Replays go beside the store: the end screen's in "replays", named by the run and the time it
// was saved, each level and difficulty's best run in "replays/best", replaced by a better one.
eng::ReplayRecorder::Keeper replayKeeper(const Options& options) {
    const std::filesystem::path folder = storePath(options).parent_path() / "replays";
    return [folder](const std::string& name, bool best, const std::vector<std::uint8_t>& bytes) {
        std::string file = name;
        if (!best) {
            const std::time_t now = std::time(nullptr);
            char stamp[32] = "";
            std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", std::localtime(&now));
            file += stamp;
        }
        const std::filesystem::path path =
            (best ? folder / "best" : folder) / (file + ".ruvureplay");
        if (!eng::writeReplay(path, bytes)) {
            eng::log::warning("The replay could not be written to " + path.string() + ".");
            return false;
        }
        eng::log::info("Replay written to " + path.string());
        return true;
    };
}

// A window when there is a display for one; null with --headless, or when none opens (said on
// stderr), for the headless loop.
std::unique_ptr<eng::SdlApp> openWindow(eng::World& world, const Options& options) {
    if (options.headless)
        return nullptr;
    std::string why = "no DISPLAY or WAYLAND_DISPLAY";
    if (eng::SdlApp::displayAvailable()) {
        auto window = std::make_unique<eng::SdlApp>();
        eng::WindowSettings settings;
        if (options.fixedStep) {
            // As fast as it draws: waiting for the display would only slow the run down.
            settings.frameStep = 1.0 / options.fps;
            settings.vsync = false;
        }
        if (window->open(world, settings, why))
            return window;
    }
    std::cerr << "ruvu: no window (" << why << "); running headless.\n";
    return nullptr;
}

// With --autoplay, the bot that plays; the campaign bot is returned for the summary.
CampaignPilot* addBot(eng::World& world, const Options& options) {
    if (!options.autoplay)
        return nullptr;
    eng::GameObject& bot = world.createObject("Autoplay");
    bot.setTag(kBotTag);
    world.dontDestroyOnLoad(bot);
    // The campaign bot goes through the menu and brings the level bot into each level.
    if (options.campaign)
        return &bot.addComponent<CampaignPilot>();
    bot.addComponent<AutoplayPilot>();
    return nullptr;
}

} // namespace

int play(const Options& options) {
    std::optional<eng::Replay> replay;
    if (options.replay) {
        std::string error;
        replay = eng::readReplay(*options.replay, error);
        if (!replay) {
            std::cerr << "ruvu: cannot play the replay " << error << "\n";
            return 1;
        }
    }
    // A replay plays on the store it recorded, in memory: the player's own stays untouched.
    std::unique_ptr<eng::PreferenceStore> store;
    if (replay)
        store = eng::replayStore(replay->start);
    else
        store = openStore(options);
    // Options' progress export and import go through a file beside the store.
    const std::filesystem::path folder = storePath(options).parent_path();
    // A player's window game differs from launch to launch (its first hint, its drops); a
    // headless or fixed-step run replays from its seed. A replay has the seed its run had.
    const bool replayable = options.seedGiven || options.headless || options.fixedStep;
    const std::uint64_t seed =
        replay ? replay->start.seed : (replayable ? options.seed : eng::seedFromClock());
    eng::World world(seed);
    world.setStore(std::move(store));
    world.system<eng::ProgressExchange>().setPort(
        std::make_unique<eng::ProgressFile>(folder.empty() ? "." : folder));
    content::registerGame(world);
    // Sound only in a window timed by the real clock: a headless, fixed-step or replayed run
    // stays silent, its audio clock alone, since its frames do not keep the device's pace.
    if (!options.headless && !options.fixedStep && !replay)
        world.system<eng::AudioOutput>().attach(world, eng::openOpenAlDevice());
    eng::SceneManager& scenes = eng::scenes(world);
    const std::string first = replay ? replay->start.scene : options.scene.value_or("Startup");
    const int index = scenes.buildIndexOf(first);
    if (index < 0) {
        std::cerr << "ruvu: unknown scene '" << first << "' (scenes: " << sceneList(scenes) << ")\n"
                  << usage();
        return 2;
    }
    // Declared after the world, so it closes first.
    const std::unique_ptr<eng::SdlApp> window = openWindow(world, options);
    CampaignPilot* campaign = addBot(world, options);
    // Every run records its replay, unless it plays one.
    std::optional<eng::ReplayPlayer> player;
    eng::ReplayRecorder& recorder = world.system<eng::ReplayRecorder>();
    if (replay) {
        player.emplace(*replay);
        world.setInputFeed(&*player);
        eng::application(world).ignoreLeaves(true);
    } else {
        recorder.begin(world, {eng::buildId(), seed, first, eng::storeSnapshot(world.store())},
                       replayKeeper(options));
    }
    // The first scene's build counts as a frame of the run's longest.
    const auto loadStart = std::chrono::steady_clock::now();
    // HTTP on the main loop; a frame on a fixed step (a replay's too) waits for its replies, so
    // a run replays the same.
    eng::useCurlHttp(world, window == nullptr || options.fixedStep || replay);
    if (options.timeSource)
        setTimeSourceUrl(*options.timeSource);
    daydate::detectCulture();
    content::startAt(world, index);
    RunMeasures measures;
    measures.longestFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart)
            .count();
    std::vector<float> brightness;
    if (window && options.frameBrightness)
        window->watchBrightness(&brightness);
    std::uint64_t frames = options.frames.value_or(0);
    // A replay ends where its run ended.
    if (replay && (frames == 0 || frames > replay->frameCount()))
        frames = replay->frameCount();
    if (window == nullptr && frames == 0)
        frames = (campaign != nullptr ? kDefaultCampaignSeconds : kDefaultHeadlessSeconds) *
                 static_cast<std::uint64_t>(options.fps);
    measures.frames =
        window ? window->run(world, frames)
               : eng::runHeadless(world, frames, 1.0 / options.fps, &measures.longestFrameMs);
    int status = 0;
    if (options.record && !eng::writeReplay(*options.record, recorder.replay().bytes())) {
        std::cerr << "ruvu: the replay could not be written to " << *options.record << "\n";
        status = 1;
    }
    if (options.frameBrightness) {
        std::ofstream out(*options.frameBrightness);
        // A line a frame: the whole picture's, then its tiles'.
        constexpr std::size_t perFrame = 1 + eng::kBrightnessColumns * eng::kBrightnessRows;
        for (std::size_t i = 0; i < brightness.size(); ++i)
            out << brightness[i] << ((i + 1) % perFrame == 0 ? "\n" : " ");
        if (!window || !out.good()) {
            std::cerr << "ruvu: no frame brightness written to " << *options.frameBrightness
                      << (window ? "" : " (it needs a window)") << "\n";
            status = 1;
        }
    }
    bool screenshotFailed = false;
    if (options.screenshot) {
        screenshotFailed = !window || !window->saveScreenshot(world, *options.screenshot);
        if (screenshotFailed)
            std::cerr << "ruvu: no screenshot written to " << *options.screenshot
                      << (window ? "" : " (a screenshot needs a window)") << "\n";
    }
    std::cout << runSummary(world, measures, campaign).dump() << std::endl;
    return screenshotFailed ? 1 : status;
}

} // namespace app
