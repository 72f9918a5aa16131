#pragma once
#include <string>
#include <vector>

// `ruvu --check-data`: reads every data file as the game would and lists each fault.
namespace content {

struct DataCheck {
    std::vector<std::string> faults; // one line each, naming the file and the key path
    int filesChecked = 0;
    // {"files": N, "faults": M, "clean": true|false}
    std::string summaryJson() const;
};

// Checks the data files in use (the built-in copy, or the folder of `useDataFolder`): the level
// table and its defaults, the enemy kinds, every level's waves against the enemies and spawn
// points, and every other JSON file for its syntax.
DataCheck checkData();

} // namespace content
