/*
 * Makes a level's wave file from its timeline, placing the waves by the sections of its music
 * tracks. compileLevel() gathers the timeline, the track layouts, the formations and a test for
 * enemy names, hands them to compile(), and puts the file faults it met together with the
 * compiler's own errors. When the level track has no usable layout it tries a single closing enemy
 * on game time instead. compileLevelWaves() does this for the level table's rows that name a
 * timeline and writes one file for each, while scheduleWarnings() checks a finished wave list
 * against the same layouts. Faults travel back as lines of text in the results.
 */
#include "content/timeline/level_timeline.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/audio_assets.hpp"
#include "content/data/data_files.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "enemies/wave_file.hpp"
#include "platform/data/json_reader.hpp"

namespace content::timeline {
namespace {

namespace fs = std::filesystem;

// Used for messages and labels; the sections themselves are fetched by track name. A track "theme"
// gives "theme.sections.json" in the audio folder.
std::string sectionsLabel(const std::string& track) {
    return (fs::path(audioFolder()) / (track + ".sections.json")).string();
}

// The track's sections; without them `why` says what is wrong with the file ("is missing",
// "can't be read (...)"), for the caller to tell with what it loses.
std::optional<TrackLayout> layoutOf(const std::string& track, eng::data::Problems& problems,
                                    std::string& why) {
    // Having no track is not a fault, so `why` is left as it was.
    if (track.empty())
        return std::nullopt;
    const std::optional<std::string> text = trackLayoutText(track, &why);
    if (!text)
        return std::nullopt;
    // Broken JSON is caught before the layout is read, so its reason lands in `why` and the caller
    // can join it to what the level loses.
    if (const std::string error = eng::data::parseError(*text); !error.empty()) {
        why = "can't be read (" + error + ")";
        return std::nullopt;
    }
    // Detailed faults inside the sections go to `problems`; `why` gets just the summary.
    std::optional<TrackLayout> layout = readTrackLayout(*text, sectionsLabel(track), problems);
    if (!layout)
        why = "holds no usable sections";
    return layout;
}

// Without its sections a level cannot place its waves; it still ends on game time: near the end
// of its track one enemy of the timeline's first kind that exists comes, on every difficulty,
// and the level ends when it goes (a level ends on its last enemy). False when the timeline
// names no such kind.
constexpr double kLastEnemyEarly = 10.0; // seconds before the track ends

bool endOnGameTime(Compiled& c, const std::string& timelineText, const levels::LevelRow& row,
                   const std::function<bool(std::string_view)>& enemyExists) {
    // With exceptions turned off, broken text parses to a discarded value. That is not an object,
    // so the function returns false instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(timelineText, nullptr, false);
    const auto events = doc.is_object() ? doc.find("events") : doc.end();
    if (events == doc.end() || !events->is_array())
        return false;
    for (const nlohmann::json& e : *events) {
        // An entry that is not an object takes its own end() as "not found", so the one test below
        // passes over odd entries, missing or non-text kinds and unknown enemies alike. The type
        // test must stay ahead of get(), which throws on a value that is not a string.
        const auto kind = e.is_object() ? e.find("enemy") : e.end();
        if (kind == e.end() || !kind->is_string() || !enemyExists(kind->get<std::string>()))
            continue;
        Wave last;
        last.enemyToSpawn = kind->get<std::string>();
        last.timeOfSpawn =
            static_cast<float>(std::max(0.0, standInSeconds(row.tracks.level) - kLastEnemyEarly));
        last.isNormalEnemy = last.isHardEnemy = last.isInsaneEnemy = true;
        c.waves.wave.push_back(std::move(last));
        // The closing entry has to be in the list before the text is made, because that text is
        // what gets written to disk.
        appendClosingEntry(c.waves);
        c.waveFileText = waveFileText(c.waves);
        return true;
    }
    return false;
}

bool writeFile(const fs::path& path, const std::string& text) {
    // The text goes to a ".part" file beside the target and is renamed at the end, so a write that
    // fails halfway leaves an earlier wave file as it was.
    const fs::path temp = path.string() + ".part";
    {
        // The inner block destroys the stream, which flushes and closes the file before it is
        // renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return false;
    }
    // The error code form makes a failed rename return false instead of throwing.
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

} // namespace

std::vector<std::string> scheduleWarnings(const WaveList& list, const std::string& label,
                                          const levels::LevelRow& row) {
    std::vector<std::string> out;
    if (list.wave.empty()) {
        out.push_back(label + ": the wave list is empty: the level can never end");
        return out;
    }
    eng::data::Problems ignored; // a missing sections file is reported where it is needed
    std::string why;
    const std::optional<TrackLayout> level = layoutOf(row.tracks.level, ignored, why);
    const std::optional<TrackLayout> boss = layoutOf(row.tracks.boss, ignored, why);
    // A null clock means the track's length is not known, and entries are then passed without a
    // check.
    const TrackLayout* clock = level ? &*level : nullptr;
    for (std::size_t i = 0; i < list.wave.size(); ++i) {
        // A boss entry is itself measured against the track playing before it; the clock changes
        // after the check, for the entries that follow. On a track of 120 seconds an entry at
        // 119.5 passes and one at exactly 120 is warned about.
        const Wave& w = list.wave[i];
        if (clock != nullptr && w.timeOfSpawn >= clock->length)
            out.push_back(label + ": entry " + std::to_string(i) + " (" + w.enemyToSpawn + " at " +
                          std::to_string(w.timeOfSpawn) + " s) lies past the end of " +
                          clock->track + " (" + std::to_string(clock->length) +
                          " s): the music never reaches it, so it comes by game time");
        // From a boss entry on, the boss music is the clock.
        if (w.isBoss)
            clock = boss ? &*boss : nullptr;
    }
    return out;
}

Compiled compileLevel(const levels::LevelRow& row,
                      const std::function<bool(std::string_view)>& enemyExists) {
    const std::string label = dataFileLabel(row.timeline);
    eng::data::Problems problems;
    const std::optional<std::string> text = dataFileOrBuiltIn(row.timeline, problems.lines);
    if (!text) {
        Compiled c;
        c.errors.push_back(label + " (the timeline of " + row.name + ") " +
                           dataFileFault(row.timeline) + ": no waves will come");
        return c;
    }
    std::string levelWhy;
    std::string bossWhy;
    const std::optional<TrackLayout> level = layoutOf(row.tracks.level, problems, levelWhy);
    const std::optional<TrackLayout> boss = layoutOf(row.tracks.boss, problems, bossWhy);
    if (!level) {
        Compiled c;
        // This path returns before the merge at the end of the function, so the faults gathered so
        // far are moved over here.
        c.errors = std::move(problems.lines);
        // This must run before the message is put together: the message reads the first wave,
        // which is there only when the call returned true. The time is cut to whole seconds, so
        // 85.7 is shown as 85.
        const bool ends = endOnGameTime(c, *text, row, enemyExists);
        c.errors.push_back(
            label + ": the sections file of the level track " + row.tracks.level + ", " +
            sectionsLabel(row.tracks.level) + ", " + levelWhy + ": no waves will come" +
            (ends ? "; one enemy comes at " +
                        std::to_string(static_cast<int>(c.waves.wave[0].timeOfSpawn)) +
                        " s of game time, and the level ends with it"
                  : ""));
        return c;
    }
    // A boss track without a sections file is no error at this point, but a file that is there and
    // can't be used is. The two are told apart by the wording of the reason, so "is missing" must
    // stay the same as the text trackLayoutText() gives.
    if (!boss && !row.tracks.boss.empty() && bossWhy != "is missing")
        problems.lines.push_back(sectionsLabel(row.tracks.boss) + " " + bossWhy);
    // The context points into `level` and `boss`, so both must live until compile() returns.
    // Fetching the formations can add lines to `problems`, which is why the merge below comes
    // after it.
    Context context{.levelTrack = &*level,
                    .bossTrack = boss ? &*boss : nullptr,
                    .enemyExists = enemyExists,
                    .spawnPointCount = static_cast<int>(row.spawnPoints.size()),
                    .formationsText =
                        dataFileOrBuiltIn(kFormationsFile, problems.lines).value_or(""),
                    .formationsLabel = dataFileLabel(kFormationsFile)};
    Compiled c = compile(*text, label, context);
    // File faults go in front of the compiler's errors, since they may be the cause of them.
    c.errors.insert(c.errors.begin(), problems.lines.begin(), problems.lines.end());
    return c;
}

WavesBuild compileLevelWaves(const std::string& folder) {
    WavesBuild out;
    eng::data::Problems problems;
    const levels::LevelTable table = levels::readLevelTable(problems);
    const std::vector<enemies::EnemyKind> kinds = enemies::readEnemyKinds(problems);
    // The table's and the enemies' own faults are for --check-data; here they only inform.
    out.warnings = std::move(problems.lines);
    // Names must match exactly. The test refers to `kinds` without copying it, so the list has to
    // outlive the loop below.
    const auto enemyExists = [&kinds](std::string_view name) {
        return std::any_of(kinds.begin(), kinds.end(),
                           [name](const enemies::EnemyKind& k) { return k.name == name; });
    };
    std::error_code ec;
    // A folder that already exists is not an error here. If it can't be made, the function returns
    // before compiling a level, as there would be nowhere to write.
    fs::create_directories(folder, ec);
    if (ec) {
        out.errors.push_back("can't make the folder " + folder + ": " + ec.message());
        return out;
    }
    for (const levels::LevelRow& row : table.rows) {
        // A row that names no timeline gets no wave file and no message.
        if (row.timeline.empty())
            continue;
        Compiled c = compileLevel(row, enemyExists);
        out.errors.insert(out.errors.end(), c.errors.begin(), c.errors.end());
        out.warnings.insert(out.warnings.end(), c.warnings.begin(), c.warnings.end());
        const fs::path path = fs::path(folder) / (row.name + ".json");
        // The file is written even if compiling the level gave errors, so `written` lists the
        // files made, not the levels that compiled without faults. One failed write does not stop
        // the levels after it.
        if (writeFile(path, c.waveFileText))
            out.written.push_back(path.string());
        else
            out.errors.push_back("can't write " + path.string());
    }
    return out;
}

} // namespace content::timeline
