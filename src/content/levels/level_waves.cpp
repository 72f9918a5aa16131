/*
 * Gets a level's wave schedule as wave file text, from the row's timeline or else from its
 * hand-written wave file. One route gathers the faults of either source for a caller to show; the
 * other serves a level being built, logs what it finds and closes a hand-written list with a final
 * entry. The boss query takes the first route and looks only at the entries that come out.
 */
#include "content/levels/level_waves.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/data/data_files.hpp"
#include "content/timeline/level_timeline.hpp"
#include "enemies/wave_file.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/json_reader.hpp"

namespace content::level {
namespace {

std::optional<TextAsset> waveFile(const levels::LevelRow& row, eng::data::Problems& problems) {
    std::optional<std::string> text = dataFileOrBuiltIn(row.waveFile, problems.lines);
    if (!text) {
        problems.lines.push_back(dataFileLabel(row.waveFile) + " (the waves of " + row.name + ") " +
                                 dataFileFault(row.waveFile) + ": no waves will come");
        return std::nullopt;
    }
    return TextAsset{dataFileLabel(row.waveFile), std::move(*text)};
}

// A hand-written list ends like a compiled one: with an entry that spawns nothing after its
// last, so the level waits for its last enemy. Its entries stay as written, faults included,
// for the spawner to report.
void closeHandWritten(TextAsset& waves) {
    // This reading serves only to work out the closing entry; the problems it finds are dropped
    // here.
    WaveList list = readWaveFile(waves.text, waves.name).list;
    const std::size_t entries = list.wave.size();
    appendClosingEntry(list);
    // Parsed again only once the reader took it (which refuses a text nested too deep).
    if (list.wave.size() == entries)
        return;
    // Parsed without exceptions: a text that fails gives a value that is no object, and the waves
    // stay untouched, as they do when "wave" is missing or no array.
    nlohmann::json doc = nlohmann::json::parse(waves.text, nullptr, false);
    if (!doc.is_object() || !doc["wave"].is_array())
        return;
    // The entry is added to the raw JSON rather than writing the list back, so that entries the
    // reader changed or refused are still there for the spawner.
    const Wave& close = list.wave.back();
    doc["wave"].push_back({{"enemyToSpawn", close.enemyToSpawn},
                           {"spawnPointIndex", close.spawnPointIndex},
                           {"timeOfSpawn", close.timeOfSpawn},
                           {"isBoss", false},
                           {"isNormalEnemy", false},
                           {"isHardEnemy", false},
                           {"isInsaneEnemy", false}});
    waves.text = doc.dump();
}

} // namespace

// The timeline wins when a row names both sources, and a row with neither gives an empty result.
// The file name is set even if its text cannot be had, so a caller can tell a missing file from no
// file.
WaveSource readLevelWaves(const levels::LevelRow& row,
                          const std::function<bool(std::string_view)>& enemyExists,
                          eng::data::Problems& problems) {
    WaveSource out;
    if (!row.timeline.empty()) {
        out.file = row.timeline;
        timeline::Compiled compiled = timeline::compileLevel(row, enemyExists);
        // Errors do not stop the schedule: whatever text the compiler gave is still handed over,
        // with errors listed before warnings.
        problems.lines.insert(problems.lines.end(), compiled.errors.begin(), compiled.errors.end());
        problems.lines.insert(problems.lines.end(), compiled.warnings.begin(),
                              compiled.warnings.end());
        out.waves = TextAsset{dataFileLabel(row.timeline), std::move(compiled.waveFileText)};
        return out;
    }
    if (row.waveFile.empty())
        return out;
    out.file = row.waveFile;
    out.waves = waveFile(row, problems);
    if (out.waves) {
        WaveFileCheck check;
        check.templateExists = enemyExists;
        // Lets the reader check spawn indices against this row's own points.
        check.spawnPointCount = static_cast<int>(row.spawnPoints.size());
        const WaveFileReading r = readWaveFile(out.waves->text, out.waves->name, check);
        problems.lines.insert(problems.lines.end(), r.problems.begin(), r.problems.end());
        const std::vector<std::string> late =
            timeline::scheduleWarnings(r.list, out.waves->name, row);
        problems.lines.insert(problems.lines.end(), late.begin(), late.end());
    }
    return out;
}

// A wave file does not go through readLevelWaves here, so its entries are not checked twice; only
// a file that cannot be had adds a line.
std::optional<TextAsset> levelWaves(eng::World& world, const levels::LevelRow& row) {
    eng::data::Problems problems;
    std::optional<TextAsset> out;
    if (!row.timeline.empty())
        out =
            readLevelWaves(
                row,
                [&world](std::string_view name) { return world.templates().find(name) != nullptr; },
                problems)
                .waves;
    else if (!row.waveFile.empty() && (out = waveFile(row, problems)))
        closeHandWritten(*out);
    eng::data::warnOnePerCause(problems.lines);
    return out;
}

// Every enemy name is accepted because there is no world to ask. Each call compiles or reads the
// schedule anew, so a caller that asks often should keep the answer.
bool wavesHaveBoss(const levels::LevelRow& row) {
    eng::data::Problems ignored;
    const WaveSource source = readLevelWaves(
        row, [](std::string_view) { return true; }, ignored);
    if (!source.waves)
        return false;
    const WaveList list = readWaveFile(source.waves->text, source.waves->name, {}).list;
    // One boss entry is enough, whatever difficulty it is meant for.
    return std::any_of(list.wave.begin(), list.wave.end(), [](const Wave& w) { return w.isBoss; });
}

} // namespace content::level
