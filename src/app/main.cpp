#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay_pilot.hpp"
#include "app/balance_runner.hpp"
#include "app/campaign_pilot.hpp"
#include "app/options.hpp"
#include "content/data/data_check.hpp"
#include "content/data/data_files.hpp"
#include "content/game_content.hpp"
#include "content/menu/progress_controls.hpp"
#include "content/timeline/level_timeline.hpp"
#include "enemies/enemy_fire_record.hpp"
#include "enemies/spawn_enemy.hpp"
#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "interface/boss_health_bar.hpp"
#include "menus/time_manager.hpp"
#include "outcome/level_end.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/backend/curl/curl_transport.hpp"
#include "platform/backend/headless/headless_loop.hpp"
#include "platform/backend/openal/openal_device.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/store_text.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_health.hpp"
#include "player/player_power_up.hpp"
#include "player/power_up.hpp"
#include "run/run_state.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

namespace {

// A headless run without --frames stops after ten minutes of frames.
constexpr std::uint64_t kDefaultHeadlessSeconds = 60 * 10;
// A headless campaign without --frames stops after an hour of frames (Level01 takes some 140 s).
constexpr std::uint64_t kDefaultCampaignSeconds = 60 * 60;

nlohmann::json sceneNames(const eng::SceneManager& scenes) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        out.push_back(scenes.sceneAt(i)->name);
    return out;
}

std::string sceneList(const eng::SceneManager& scenes) {
    std::string out;
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        if (i > 0)
            out += ", ";
        out += scenes.sceneAt(i)->name;
    }
    return out;
}

// What the level's waves did, for the summary line.
void addWaveSummary(eng::World& world, nlohmann::json& summary) {
    const SpawnEnemy* spawner = world.findObjectOfType<SpawnEnemy>();
    if (spawner == nullptr)
        return;
    summary["waveEntries"] = spawner->waveList().wave.size();
    summary["currentWave"] = spawner->currentWave;
    summary["trackIsDone"] = spawner->trackIsDone;
    summary["enemiesSpawned"] = spawner->enemiesSpawned();
    // How many the schedule holds for the difficulty flown: all of them came when this equals
    // enemiesSpawned.
    if (const auto* init = world.findObjectOfType<LevelInitialization>()) {
        int scheduled = 0;
        for (const Wave& w : spawner->waveList().wave)
            scheduled += w.isNormalEnemy + ((init->isHard || init->isInsane) && w.isHardEnemy) +
                         (init->isInsane && w.isInsaneEnemy);
        summary["enemiesScheduled"] = scheduled;
    }
    summary["enemiesAlive"] = world.findAllWithTag("Enemies").size();
    const levelEnd* end = world.findObjectOfType<levelEnd>();
    summary["levelCompleted"] = end != nullptr && end->completionReports() > 0;
    const BossHealthBar* bosses = world.findObjectOfType<BossHealthBar>();
    summary["bossesDefeated"] = bosses != nullptr ? bosses->bossesDefeated : 0;
}

// How the run ended, as its end screen shows it, and what it stored.
void addOutcomeSummary(eng::World& world, nlohmann::json& summary) {
    const levelEnd* end = world.findObjectOfType<levelEnd>();
    if (end == nullptr)
        return;
    switch (end->outcome()) {
    case levelEnd::Outcome::Victory:
        summary["outcome"] = "victory";
        break;
    case levelEnd::Outcome::Failure:
        summary["outcome"] = "failure";
        break;
    case levelEnd::Outcome::None:
        summary["outcome"] = end->hasEnded() ? "undecided" : "running";
        break;
    }
    if (VictoryConditions* kills = world.findObjectOfType<VictoryConditions>()) {
        summary["kills"] = kills->victoryCount;
        summary["killPercentage"] = kills->CountingKills();
    }
    summary["stones"] = runState(world).aScore;
    // What the enemies fired, and all the ship lost to their shots and rams.
    summary["enemyShotsFired"] = world.system<EnemyFireRecord>().shotsFired;
    const PlayerHealth* ship = world.findObjectOfType<PlayerHealth>();
    summary["shipDamageTaken"] = ship != nullptr ? ship->damageTaken : 0;
    summary["time"] = end->hasEnded() ? nlohmann::json(end->runTime()) : nlohmann::json();
    nlohmann::json records = nlohmann::json::object();
    for (const levelEnd::StoredRecord& r : end->recordsWritten())
        records[r.key] = r.value;
    summary["records"] = records;
}

// The pickups the run's enemies dropped, those the ship took, and the charges it spent.
void addPickupSummary(eng::World& world, nlohmann::json& summary) {
    if (const PowerUp* drops = world.findObjectOfType<PowerUp>()) {
        summary["pickupsDropped"] = drops->pickupsDropped();
        summary["pickupsCollected"] = drops->pickupsCollected();
    }
    if (const PlayerPowerUp* charges = world.findObjectOfType<PlayerPowerUp>())
        summary["powerUpsUsed"] = charges->wallsReleased();
}

} // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed =
        app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "ruvu: " << parsed.error << "\n" << app::usage();
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    eng::NumberFormat::detectFromEnvironment();
    if (options.dataDir)
        content::useDataFolder(*options.dataDir);
    content::setAdminControls(options.admin);
    if (options.checkData) {
        if (options.checkDir)
            content::useDataFolder(*options.checkDir);
        const content::DataCheck check = content::checkData();
        for (const std::string& fault : check.faults)
            std::cout << fault << "\n";
        std::cout << check.summaryJson() << std::endl;
        return check.faults.empty() ? 0 : 1;
    }
    if (options.compileWaves) {
        const content::timeline::WavesBuild build =
            content::timeline::compileLevelWaves(*options.compileWaves);
        for (const std::string& line : build.errors)
            std::cerr << "error: " << line << "\n";
        for (const std::string& line : build.warnings)
            std::cerr << "warning: " << line << "\n";
        std::cout << nlohmann::json{{"written", build.written},
                                    {"errors", build.errors.size()},
                                    {"warnings", build.warnings.size()}}
                         .dump()
                  << std::endl;
        return build.errors.empty() ? 0 : 1;
    }
    if (options.balance)
        return balance::runBalance(
            {*options.balance, options.dataDir, options.seed, options.seeds, 0});
    if (options.listScenes) {
        // Before the store opens: listing leaves no file behind.
        eng::World listing(options.seed);
        content::registerGame(listing);
        std::cout << sceneNames(eng::scenes(listing)).dump() << std::endl;
        return 0;
    }

    const std::filesystem::path storePath =
        options.store ? std::filesystem::path(*options.store) : eng::defaultPreferencesPath();
    if (options.printStore) {
        // Read-only: the player's file is never created, changed or moved aside by a look.
        std::cout << eng::storeAsJson(*eng::SqliteStore::openForReading(storePath)) << "\n";
        return 0;
    }
    auto store = eng::SqliteStore::open(storePath);

    if (options.difficulty)
        store->setInt(keys::difficultySelected, *options.difficulty);
    // What the hangar leaves behind when it shows a ship.
    if (options.ship)
        ships::flyShip(*store, *options.ship);

    eng::World world(options.seed);
    world.setStore(std::move(store));
    content::registerGame(world);
    // Sound in the windowed run only: a headless run stays silent, its audio clock alone.
    if (!options.headless)
        world.system<eng::AudioOutput>().attach(world, eng::openOpenAlDevice());
    eng::SceneManager& scenes = eng::scenes(world);
    const std::string first = options.scene.value_or("Startup");
    const int index = scenes.buildIndexOf(first);
    if (index < 0) {
        std::cerr << "ruvu: unknown scene '" << first << "' (scenes: " << sceneList(scenes) << ")\n"
                  << app::usage();
        return 2;
    }
    // A window when there is a display for one; otherwise, or with --headless, the fixed step.
    // Declared after the world, so it closes first.
    std::unique_ptr<eng::SdlApp> window;
    if (!options.headless) {
        std::string why = "no DISPLAY or WAYLAND_DISPLAY";
        if (eng::SdlApp::displayAvailable()) {
            window = std::make_unique<eng::SdlApp>();
            if (!window->open(world, eng::WindowSettings{}, why))
                window.reset();
        }
        if (!window)
            std::cerr << "ruvu: no window (" << why << "); running headless.\n";
    }
    CampaignPilot* campaign = nullptr;
    if (options.autoplay) {
        eng::GameObject& bot = world.createObject("Autoplay");
        world.dontDestroyOnLoad(bot);
        // The campaign bot goes through the menu and brings the level bot into each level.
        if (options.campaign)
            campaign = &bot.addComponent<CampaignPilot>();
        else
            bot.addComponent<AutoplayPilot>();
    }
    // The first scene's build counts as a frame of the run's longest.
    const auto loadStart = std::chrono::steady_clock::now();
    // HTTP on the main loop; a headless frame waits for its replies, so a run replays the same.
    eng::useCurlHttp(world, window == nullptr);
    if (options.timeSource)
        setTimeSourceUrl(*options.timeSource);
    daydate::detectCulture();
    content::startAt(world, index);
    double longestFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart)
            .count();
    const std::uint64_t frames =
        window ? window->run(world, options.frames.value_or(0))
               : eng::runHeadless(
                     world,
                     options.frames.value_or(
                         (campaign != nullptr ? kDefaultCampaignSeconds : kDefaultHeadlessSeconds) *
                         static_cast<std::uint64_t>(options.fps)),
                     1.0 / options.fps, &longestFrameMs);
    bool screenshotFailed = false;
    if (options.screenshot) {
        screenshotFailed = !window || !window->saveScreenshot(world, *options.screenshot);
        if (screenshotFailed)
            std::cerr << "ruvu: no screenshot written to " << *options.screenshot
                      << (window ? "" : " (a screenshot needs a window)") << "\n";
    }

    nlohmann::json summary = {{"scene", scenes.activeScene()},
                              {"frames", frames},
                              {"gameTime", world.time().time},
                              {"liveObjects", world.liveObjectCount()},
                              {"longestFrameMs", longestFrameMs}};
    // The main menu's daily reward: open, closed, or unknown while no day came.
    if (const DailyReward* daily = world.findObjectOfType<DailyReward>())
        summary["dailyReward"] = DailyReward::stateName(daily->state());
    if (campaign != nullptr) {
        summary.update(campaign->summary());
    } else {
        addWaveSummary(world, summary);
        addOutcomeSummary(world, summary);
        addPickupSummary(world, summary);
    }
    std::cout << summary.dump() << std::endl;
    return screenshotFailed ? 1 : 0;
}
