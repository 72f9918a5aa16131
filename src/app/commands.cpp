/*
 * Carries out the commands that print a result and end instead of playing the game, each taking
 * what it needs from the parsed options. Data faults go to stdout with the summary, while wave
 * errors and warnings go to stderr, so stdout there holds only the JSON line. Faults or compile
 * errors give exit code 1.
 */
#include "app/commands.hpp"

#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/balance_runner.hpp"
#include "content/data/data_check.hpp"
#include "content/data/data_files.hpp"
#include "content/game_content.hpp"
#include "content/timeline/level_timeline.hpp"
#include "platform/backend/sqlite/sqlite_store.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/store_text.hpp"

namespace app {

int checkData(const Options& options) {
    // The check takes no folder argument, so the folder must be switched before it runs; this
    // replaces one main already set from --data.
    if (options.checkDir)
        content::useDataFolder(*options.checkDir);
    const content::DataCheck check = content::checkData();
    for (const std::string& fault : check.faults)
        std::cout << fault << "\n";
    std::cout << check.summaryJson() << std::endl;
    return check.faults.empty() ? 0 : 1;
}

int compileWaves(const Options& options) {
    // The option is dereferenced unchecked: call this only when --compile-waves was given.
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

int balance(const Options& options) {
    // A name before :: is looked up among namespaces and types only, so this reaches the namespace
    // balance, not this function.
    return balance::runBalance({*options.balance, options.dataDir, options.seed, options.seeds, 0});
}

int listScenes(const Options& options) {
    // Before the store opens: listing leaves no file behind.
    eng::World listing(options.seed);
    content::registerGame(listing);
    const eng::SceneManager& scenes = eng::scenes(listing);
    nlohmann::json names = nlohmann::json::array();
    // The array position of a name is its build index.
    for (int i = 0; i < scenes.sceneCount(); ++i)
        names.push_back(scenes.sceneAt(i)->name);
    std::cout << names.dump() << std::endl;
    return 0;
}

int printStore(const Options& options) {
    // Read-only: the player's file is never created, changed or moved aside by a look.
    std::cout << eng::storeAsJson(*eng::SqliteStore::openForReading(storePath(options))) << "\n";
    return 0;
}

std::filesystem::path storePath(const Options& options) {
    return options.store ? std::filesystem::path(*options.store) : eng::defaultPreferencesPath();
}

} // namespace app
