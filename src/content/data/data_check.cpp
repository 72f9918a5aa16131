/*
 * Checks the game's data files as a whole: each is read by its own reader, and then the files are
 * compared with one another. checkData() leads. It reads the enemy kinds and the level table
 * first, because the dialogs, waves and paths are looked up in them. The waves of each level then
 * give the kills it offers, which campaignFaults() holds against the star quotas. All faults end
 * as lines of one list, and a file no reader took is only parsed as JSON.
 */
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
#include "content/ship_tables_file.hpp"
#include "content/timeline/timeline.hpp"
#include "enemies/wave_file.hpp"
#include "run/texts.hpp"

namespace content {

std::string DataCheck::summaryJson() const {
    // nlohmann's default object sorts its keys, so the text comes out as clean, faults, files,
    // whatever the order here.
    return nlohmann::json{
        {"files", filesChecked}, {"faults", faults.size()}, {"clean", faults.empty()}}
        .dump();
}

namespace {
// Each kind the level spawns that follows a path must find it among the level's paths.
void checkPaths(const levels::LevelRow& row, const WaveList& waves,
                const std::vector<enemies::EnemyKind>& kinds, eng::data::Problems& problems) {
    // Kinds already told for this level, so a kind spawned by twenty waves still gives one line.
    std::vector<std::string> reported;
    for (const Wave& w : waves.wave) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&w](const auto& k) { return k.name == w.enemyToSpawn; });
        // A wave is passed over when its enemy is no known kind, when that kind follows no path,
        // or when the kind was reported before.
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
// What one wave list offers at each difficulty: a wave spawns from its lowest difficulty up.
std::array<long, 3> killsOnOffer(const WaveList& waves,
                                 const std::vector<enemies::EnemyKind>& kinds) {
    // Indexed by difficulty, 0 to 2, in the order of kDifficulties and of a level's quotas.
    std::array<long, 3> out{};
    for (const Wave& w : waves.wave) {
        const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                       [&w](const auto& k) { return k.name == w.enemyToSpawn; });
        if (kind == kinds.end())
            continue;
        // The easiest flag set wins, and 3 stands for no flag, which skips the loop below. A wave
        // flagged only hard, whose kind has a killCredit of 2, adds 2 at indexes 1 and 2 and
        // nothing at 0.
        const int from = w.isNormalEnemy ? 0 : w.isHardEnemy ? 1 : w.isInsaneEnemy ? 2 : 3;
        for (int d = from; d < 3; ++d)
            out[static_cast<std::size_t>(d)] += kind->figures.killCredit;
    }
    return out;
}

constexpr std::array<const char*, 3> kDifficulties = {"Normal", "Hard", "Insane"};

} // namespace

// Works out what a new store can reach and reports what stays closed: chapters, levels,
// difficulties and songs. A level gets at most one line, since the loop leaves it at its first
// fault.
std::vector<std::string> campaignFaults(const levels::LevelTable& table,
                                        const std::vector<menu::Song>& songs,
                                        const KillsOnOffer& offer) {
    std::vector<std::string> out;
    const std::string file = dataFileLabel(levels::kTableFile);
    const run::Campaign& campaign = table.campaign;
    const run::Reach reach = run::reachFromNewStore(campaign);
    // True when the win of at least one level lists the key among those it writes.
    const auto written = [&campaign](const std::string& key) {
        return std::any_of(campaign.unlocks.begin(), campaign.unlocks.end(), [&key](const auto& u) {
            return std::find(u.second.begin(), u.second.end(), key) != u.second.end();
        });
    };
    // Why a key a reader waits for stays 0 on a new store.
    const auto shut = [&](const std::string& key) -> std::string {
        // An empty answer means the key can be reached; the callers take any other text as the
        // reason for their fault line.
        if (reach.has(key))
            return {};
        return written(key) ? "\"" + key + "\", whose writers no win on Normal reaches"
                            : "\"" + key + "\", which no level's win writes";
    };
    for (std::size_t c = 0; c < campaign.chapters.size(); ++c) {
        const run::Chapter& chapter = campaign.chapters[c];
        if (const std::string why = chapter.listedBy.empty() ? "" : shut(chapter.listedBy);
            !why.empty())
            out.push_back(file + ": chapter " + std::to_string(c + 1) + " is listed by " + why +
                          ": it is never listed");
    }
    for (const levels::LevelRow& row : table.rows) {
        // A negative chapter means that no chapter holds the level, so its reach and quotas are
        // not looked at.
        if (campaign.chapterOf(row.name) < 0) {
            out.push_back(file + ": " + row.name +
                          " is no place of the campaign: only --scene plays it");
            continue;
        }
        if (!reach.canSelect(row.name)) {
            // The level's own name serves as its unlock key. That key may be reachable while the
            // level still can't be selected, and then the reason is left to the arrows.
            const std::string why = shut(row.name);
            out.push_back(file + ": " + row.name + " can never be chosen from a new store" +
                          (why.empty() ? std::string(" (the arrows never reach it)")
                                       : ": it is unlocked by " + why));
            continue;
        }
        // A level without an offer had no waves to count, so its quotas can't be judged.
        const auto offered = offer.find(row.name);
        if (offered == offer.end())
            continue;
        // The next difficulty opens at the three-star quota of the one below it.
        for (std::size_t d = 0; d + 1 < 3; ++d) {
            // Index 2 is the three-star quota. The loop stops before the last difficulty, whose
            // quota opens nothing further.
            const int quota = row.quotas[d][2];
            // A quota equal to the offer passes, as killing everything still meets it. With 45
            // kills offered on Normal, a quota of 45 is fine and one of 46 closes Hard.
            if (quota <= offered->second[d])
                continue;
            out.push_back(file + ": " + row.name + "'s " + kDifficulties[d + 1] +
                          " is never earned: its " + kDifficulties[d] + " three-star quota " +
                          std::to_string(quota) + " is more than the " +
                          std::to_string(offered->second[d]) + " kills its waves offer");
            // The difficulties above this one depend on it, so further lines would only repeat the
            // same cause.
            break;
        }
    }
    for (const menu::Song& song : songs)
        if (const std::string why = song.unlockedBy.empty() ? "" : shut(song.unlockedBy);
            !why.empty())
            out.push_back(dataFileLabel(menu::kSongsFile) + ": " + song.file + " is unlocked by " +
                          why + ": it would stay locked");
    return out;
}

DataCheck checkData() {
    DataCheck out;
    eng::data::Problems problems;
    // Names of the files already dealt with. The JSON pass near the end skips them, and the list's
    // size becomes filesChecked, so a reader added here must also add its file's name.
    std::vector<std::string> read = {enemies::kEnemiesFile, levels::kTableFile,
                                     levels::kDefaultsFile};
    const std::vector<enemies::EnemyKind> kinds = enemies::readEnemyKinds(problems);
    const levels::LevelTable table = levels::readLevelTable(problems);
    menu::readHints(problems);
    read.push_back(menu::kHintsFile);
    readShipTables(problems);
    read.push_back(kShipsFile);
    checkTexts(problems);
    read.push_back(std::string(kTextsFile));
    // Dialogs name levels: each must be one the table has.
    const auto levelExists = [&table](const std::string& name) {
        return table.find(name) != nullptr;
    };
    const std::vector<menu::Song> songs = menu::readSongs(problems);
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
    // Filled only for levels whose waves could be read; campaignFaults() leaves out the quota
    // check for the others.
    KillsOnOffer offer;
    for (const levels::LevelRow& row : table.rows) {
        level::WaveSource source = level::readLevelWaves(row, enemyExists, problems);
        if (!source.file.empty())
            read.push_back(source.file);
        if (source.waves) {
            const WaveList waves = readWaveFile(source.waves->text, source.waves->name).list;
            checkPaths(row, waves, kinds, problems);
            offer[row.name] = killsOnOffer(waves, kinds);
        }
    }
    // Every timeline places its enemies by the formations, which their reading has checked.
    if (std::any_of(table.rows.begin(), table.rows.end(),
                    [](const levels::LevelRow& row) { return !row.timeline.empty(); }))
        read.push_back(timeline::kFormationsFile);
    // Runs after the loop over the levels, because it needs the finished offers.
    for (std::string& fault : campaignFaults(table, songs, offer))
        problems.lines.push_back(std::move(fault));
    // Whatever else is there must at least be JSON.
    for (const std::string& name : dataFileNames()) {
        if (!name.ends_with(".json") || std::find(read.begin(), read.end(), name) != read.end())
            continue;
        // Added before parsing, so a file that fails to parse still counts as checked.
        read.push_back(name);
        const std::string error = eng::data::parseError(dataFile(name).value_or(""));
        if (!error.empty())
            problems.lines.push_back(dataFileLabel(name) + ": can't be read (" + error + ")");
    }
    out.filesChecked = static_cast<int>(read.size());
    // One line per cause: a file every level reads (the formations) is told once, not once a
    // level, and faults that differ only in their list index are told once with a count.
    out.faults = eng::data::onePerCause(std::move(problems.lines));
    return out;
}

} // namespace content
