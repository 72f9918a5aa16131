#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_table.hpp"
#include "content/timeline/timeline.hpp"

namespace content::timeline {

// Compiles a row's timeline (row.timeline in the data in use) on the sections of its level and
// boss tracks (read from the audio folder), with the formations of the data and the row's
// spawn points. A missing timeline or level track layout is one error, and no waves come.
Compiled compileLevel(const levels::LevelRow& row,
                      const std::function<bool(std::string_view)>& enemyExists);

struct WavesBuild {
    std::vector<std::string> written; // the files, one per level row with a timeline
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Compiles every timeline of the level table against the game's enemy kinds and writes each as
// <folder>/<Level>.json in the wave file format.
WavesBuild compileLevelWaves(const std::string& folder);

} // namespace content::timeline
