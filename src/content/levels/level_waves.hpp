#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "content/levels/level_table.hpp"
#include "enemies/wave_file.hpp"

namespace eng {
class World;
}

namespace content::level {

struct WaveSource {
    std::string file;               // the data file it came from, empty when none
    std::optional<TextAsset> waves; // the schedule in the wave file format
};

// The row's schedule: its hand-written wave file, or its timeline compiled on the level track's
// sections. Every fault, the wave file's own included, is a line in `problems`; `enemyExists`
// says which enemy names can be spawned.
WaveSource readLevelWaves(const levels::LevelRow& row,
                          const std::function<bool(std::string_view)>& enemyExists,
                          eng::data::Problems& problems);

// The same for a level being built: a timeline's faults are logged, and a wave file is handed
// over as it is, since the spawner reports its faults itself.
std::optional<TextAsset> levelWaves(eng::World& world, const levels::LevelRow& row);

// Whether a boss comes in the row's schedule, so that its level needs the boss music. Faults
// are left to the level's build and --check-data.
bool wavesHaveBoss(const levels::LevelRow& row);

} // namespace content::level
