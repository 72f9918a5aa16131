#include "content/data/data_check.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/data/data_files.hpp"
#include "content/data/texts_file.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "content/levels/level_dialog.hpp"
#include "content/levels/level_table.hpp"
#include "content/levels/level_waves.hpp"
#include "content/menu/hints.hpp"
#include "content/menu/jukebox_section.hpp"
#include "content/timeline/timeline.hpp"
#include "enemies/wave_file.hpp"
#include "run/texts.hpp"

namespace content {

std::string DataCheck::summaryJson() const {
    return nlohmann::json{
        {"files", filesChecked}, {"faults", faults.size()}, {"clean", faults.empty()}}
        .dump();
}

namespace {
// Each kind the level spawns that follows a path must find it among the level's paths.
void checkPaths(const levels::LevelRow& row, const WaveList& waves,
                const std::vector<enemies::EnemyKind>& kinds, eng::data::Problems& problems) {
    std::vector<std::string> reported;
    for (const Wave& w : waves.wave) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&w](const auto& k) { return k.name == w.enemyToSpawn; });
        if (kind == kinds.end() || kind->figures.path.empty() ||
            std::find(reported.begin(), reported.end(), kind->name) != reported.end())
            continue;
        const bool found = std::any_of(row.paths.begin(), row.paths.end(), [&kind](const auto& p) {
            return p.name == kind->figures.path;
        });
        if (!found) {
            reported.push_back(kind->name);
            problems.lines.push_back(row.name + " spawns " + kind->name + ", whose path \"" +
                                     kind->figures.path +
                                     "\" is not among the level's paths; it would drift instead");
        }
    }
}
} // namespace

DataCheck checkData() {
    DataCheck out;
    eng::data::Problems problems;
    std::vector<std::string> read = {enemies::kEnemiesFile, levels::kTableFile,
                                     levels::kDefaultsFile};
    const std::vector<enemies::EnemyKind> kinds = enemies::readEnemyKinds(problems);
    const levels::LevelTable table = levels::readLevelTable(problems);
    menu::readHints(problems);
    read.push_back(menu::kHintsFile);
    checkTexts(problems);
    read.push_back(std::string(kTextsFile));
    // Songs and dialogs name levels: each must be one the table has.
    const auto levelExists = [&table](const std::string& name) {
        return table.find(name) != nullptr;
    };
    for (const menu::Song& song : menu::readSongs(problems))
        if (!song.unlockedBy.empty() && !levelExists(song.unlockedBy))
            problems.lines.push_back(dataFileLabel(menu::kSongsFile) + ": " + song.file +
                                     " is unlocked by " + song.unlockedBy +
                                     ", which is not a level of the table: it would stay locked");
    read.push_back(menu::kSongsFile);
    for (const level::LevelDialog& d : level::readDialogs(problems))
        if (!levelExists(d.level))
            problems.lines.push_back(dataFileLabel(level::kDialogsFile) + ": the dialog of " +
                                     d.level + " names no level of the table: it is never shown");
    read.push_back(level::kDialogsFile);
    const auto enemyExists = [&kinds](std::string_view name) {
        return std::any_of(kinds.begin(), kinds.end(),
                           [name](const enemies::EnemyKind& k) { return k.name == name; });
    };
    for (const levels::LevelRow& row : table.rows) {
        level::WaveSource source = level::readLevelWaves(row, enemyExists, problems);
        if (!source.file.empty())
            read.push_back(source.file);
        if (source.waves)
            checkPaths(row, readWaveFile(source.waves->text, source.waves->name).list, kinds,
                       problems);
    }
    // Every timeline places its enemies by the formations, which their reading has checked.
    if (std::any_of(table.rows.begin(), table.rows.end(),
                    [](const levels::LevelRow& row) { return !row.timeline.empty(); }))
        read.push_back(timeline::kFormationsFile);
    // Whatever else is there must at least be JSON.
    for (const std::string& name : dataFileNames()) {
        if (!name.ends_with(".json") || std::find(read.begin(), read.end(), name) != read.end())
            continue;
        read.push_back(name);
        const std::string error = eng::data::parseError(dataFile(name).value_or(""));
        if (!error.empty())
            problems.lines.push_back(dataFileLabel(name) + ": can't be read (" + error + ")");
    }
    out.filesChecked = static_cast<int>(read.size());
    // A file every level reads (the formations) is told once, not once a level.
    for (std::string& line : problems.lines)
        if (std::find(out.faults.begin(), out.faults.end(), line) == out.faults.end())
            out.faults.push_back(std::move(line));
    return out;
}

} // namespace content
