#include "content/data/data_check.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/data/data_files.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "content/levels/level_table.hpp"
#include "content/levels/level_waves.hpp"

namespace content {

std::string DataCheck::summaryJson() const {
    return nlohmann::json{
        {"files", filesChecked}, {"faults", faults.size()}, {"clean", faults.empty()}}
        .dump();
}

DataCheck checkData() {
    DataCheck out;
    eng::data::Problems problems;
    std::vector<std::string> read = {enemies::kEnemiesFile, levels::kTableFile,
                                     levels::kDefaultsFile};
    const std::vector<enemies::EnemyKind> kinds = enemies::readEnemyKinds(problems);
    const levels::LevelTable table = levels::readLevelTable(problems);
    const auto enemyExists = [&kinds](std::string_view name) {
        return std::any_of(kinds.begin(), kinds.end(),
                           [name](const enemies::EnemyKind& k) { return k.name == name; });
    };
    for (const levels::LevelRow& row : table.rows) {
        level::WaveSource source = level::readLevelWaves(row, enemyExists, problems);
        if (!source.file.empty())
            read.push_back(source.file);
    }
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
    out.faults = std::move(problems.lines);
    return out;
}

} // namespace content
