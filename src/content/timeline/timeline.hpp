#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/wave.hpp"
#include "platform/data/json_reader.hpp"

// Wave timelines: a level's waves written as formations placed on the sections and bars of its
// music, compiled into the wave list the spawner plays (and into the wave file format).
namespace content::timeline {

inline constexpr const char* kFormationsFile = "formations.json";

// One stretch of a track, as the synthesiser writes it to <track>.sections.json.
struct Section {
    std::string name;
    double start = 0, end = 0; // seconds of music
    int firstBar = 0, bars = 0;
};

struct TrackLayout {
    std::string track;
    double bpm = 0;
    int beatsPerBar = 4;
    double barSeconds = 0;
    double length = 0; // seconds; the clock never reaches a time at or past it
    std::vector<Section> sections;
    const Section* find(std::string_view name) const;
};

// Reads a <track>.sections.json text. Faults go to `problems`; nothing when the text gives no
// usable tempo, length or section.
std::optional<TrackLayout> readTrackLayout(std::string_view text, std::string label,
                                           eng::data::Problems& problems);

// One enemy of a formation: spawn points and beats from the formation's first enemy.
struct Slot {
    int point = 0;
    double beat = 0;
};
struct Formation {
    std::string name;
    std::vector<Slot> slots;
};

// Reads data/formations.json ({"formations": {"name": [{"point": 0, "beat": 0}, ...]}}).
// "single" (one enemy) is always there, unless the file gives its own.
std::vector<Formation> readFormations(std::string_view text, std::string label,
                                      eng::data::Problems& problems);

struct Context {
    const TrackLayout* levelTrack = nullptr;           // required
    const TrackLayout* bossTrack = nullptr;            // for events after a boss entry
    std::function<bool(std::string_view)> enemyExists; // template names; unset: not checked
    int spawnPointCount = 0;
    std::string formationsText; // data/formations.json
    std::string formationsLabel = kFormationsFile;
};

struct Compiled {
    WaveList waves;           // in the order the spawner plays them, closing entry last
    std::string waveFileText; // the same, in the wave file format ({"wave": [...]})
    // Faults in the files, refused events (left out) and schedules that cannot end on some
    // difficulty, one line each, naming file and key path. A build of the game's data fails on
    // any.
    std::vector<std::string> errors;
    // The list compiles and plays, with something the designer should know.
    std::vector<std::string> warnings;
};

// Compiles a timeline ({"events": [...]}); `label` names it in every line.
Compiled compile(std::string_view timelineText, std::string label, const Context& context);

// A wave list in the wave file format, one entry a line, times in milliseconds' precision.
std::string waveFileText(const WaveList& list);

} // namespace content::timeline
