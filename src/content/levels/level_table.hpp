#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/power_up_settings.hpp"
#include "platform/core/math.hpp"
#include "platform/data/json_reader.hpp"
#include "run/campaign.hpp"
#include "run/difficulty_modifier.hpp"

// The campaign's levels as data: data/levels.json lists one row per level scene, and
// data/level_defaults.json holds what a row leaves out. Scene registration, the level builder
// and the checks all read the table through here.
namespace content::levels {

inline constexpr const char* kTableFile = "levels.json";
inline constexpr const char* kDefaultsFile = "level_defaults.json";

struct Tracks {
    std::string level;   // the level music ("Level01" plays Level01.ogg)
    std::string boss;    // what a boss entry of the waves switches to
    std::string victory; // played when the level is won
};

// One point of a path; its children follow it, depth first, in the path's order.
struct Waypoint {
    eng::Vec3 at;
    std::vector<Waypoint> children;
};
struct Path {
    std::string name; // the scene object that holds the waypoints
    std::vector<Waypoint> waypoints;
};

struct EscapeBoundary {
    eng::Vec3 center{0.0f, 0.0f, 1.0f};
    eng::Vec3 size{20.0f, 10.0f, 30.0f};
};

// Kill quotas for one, two and three stars.
using Quotas = std::array<int, 3>;

struct LevelRow {
    std::string name; // the scene name and the stem of its stored keys, e.g. "Level01"
    int chapter = 0;  // from 0
    int number = 1;   // from 1
    Tracks tracks;
    // Where the waves come from: a timeline (compiled when the level is built) or a wave file.
    std::string timeline;
    std::string waveFile;
    std::string nextLevel; // the level a won Normal run unlocks (and Next plays); empty for none
    std::vector<std::string> alsoUnlocks; // further keys a won Normal run writes
    float vDuration = 3.0f;
    std::array<Quotas, 3> quotas{}; // Normal, Hard, Insane
    std::vector<eng::Vec3> spawnPoints;
    eng::Vec3 destinationL;
    eng::Vec3 destinationR;
    std::vector<Path> paths;
    EscapeBoundary escapeBoundary;
    DifficultyValues multipliers;
    PowerUpSettings powerUp;
};

struct LevelTable {
    std::vector<LevelRow> rows; // in build order
    // The "campaign" block: chapters and their levels, with the rows' unlock keys.
    run::Campaign campaign;
    const LevelRow* find(std::string_view name) const;
};

// Reads the table and its defaults from the data files in use. Every fault is one line in
// `problems`; a row that cannot be used (no name, a name taken) is left out.
LevelTable readLevelTable(eng::data::Problems& problems);
// The same from texts, for tests and checks; `defaults` may be empty.
LevelTable readLevelTable(std::string_view table, std::string_view defaults,
                          eng::data::Problems& problems, std::string tableLabel = "levels.json",
                          std::string defaultsLabel = "level_defaults.json");

// The table the game registered its scenes from (read once, logging its faults).
const LevelTable& gameLevels();
// Reads it again from the data files in use (after `useDataFolder`).
void reloadGameLevels();

} // namespace content::levels
