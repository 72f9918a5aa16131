#pragma once
#include <filesystem>

#include "app/options.hpp"

// The subcommands of `ruvu`, one each: main picks one from the options. Each prints what it
// has to say and returns the program's exit code.
namespace app {

// --check-data: every data file read as the game would, one line per fault, then a summary.
int checkData(const Options& options);
// --compile-waves: every level's wave timeline compiled into a folder.
int compileWaves(const Options& options);
// --balance: the balance report's runs, played and written.
int balance(const Options& options);
// --list-scenes: the scene names in build order.
int listScenes(const Options& options);
// --print-store: every stored key, read without touching the file.
int printStore(const Options& options);
// The game itself: in a window, or headless, until it quits or its frames are spent; then the
// run's summary line.
int play(const Options& options);

// The preference store's file: --store's, else the player's own.
std::filesystem::path storePath(const Options& options);

} // namespace app
