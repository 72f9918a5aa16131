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

// Lines for a hand-written wave list that cannot play as written: an empty list (the level never
// ends), or entries timed at or past the end of the track they count on (the level track, the
// boss track after a boss entry), when its sections file gives its length.
std::vector<std::string> scheduleWarnings(const WaveList& list, const std::string& label,
                                          const levels::LevelRow& row);

struct WavesBuild {
    std::vector<std::string> written; // the files, one per level row with a timeline
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// Compiles every timeline of the level table against the game's enemy kinds and writes each as
// <folder>/<Level>.json in the wave file format.
WavesBuild compileLevelWaves(const std::string& folder);

} // namespace content::timeline
