/*
 * Parses the command line, applies the settings that hold for the whole process, then hands over
 * to one subcommand or to the game, whose return value becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "app/options.hpp"
#include "content/data/data_files.hpp"
#include "content/menu/progress_controls.hpp"
#include "platform/core/memory_use.hpp"
#include "platform/core/numbers.hpp"

int main(int argc, char** argv) {
    eng::keepLargeBlocksMapped();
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
    // Has to come before the dispatch below, so that each command reads its data from the chosen
    // folder.
    if (options.dataDir)
        content::useDataFolder(*options.dataDir);
    content::setAdminControls(options.admin);
    // The first match wins: --check-data with --list-scenes only checks the data.
    if (options.checkData)
        return app::checkData(options);
    if (options.compileWaves)
        return app::compileWaves(options);
    if (options.balance)
        return app::balance(options);
    if (options.listScenes)
        return app::listScenes(options);
    if (options.printStore)
        return app::printStore(options);
    return app::play(options);
}
