#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/levels/level_table.hpp"
#include "content/menu/jukebox_section.hpp"

// `ruvu --check-data`: reads every data file as the game would and lists each fault.
namespace content {

struct DataCheck {
    std::vector<std::string> faults; // one line each, naming the file and the key path
    int filesChecked = 0;
    // {"files": N, "faults": M, "clean": true|false}
    std::string summaryJson() const;
};

// Kills a level's waves offer on Normal, Hard and Insane, by level name.
using KillsOnOffer = std::map<std::string, std::array<long, 3>, std::less<>>;

// What a new store reaches by winning on Normal (run::reachFromNewStore): one fault for each
// unlock key a menu or a song reads that no win writes or none reached, each level of the
// table the campaign never opens, and each Hard or Insane that a level's three-star quota below
// it (more than its waves offer) keeps shut. Levels without an entry in `offer` are taken as
// offering enough.
std::vector<std::string> campaignFaults(const levels::LevelTable& table,
                                        const std::vector<menu::Song>& songs,
                                        const KillsOnOffer& offer);

// Checks the data files in use (the built-in copy, or the folder of `useDataFolder`): the level
// table and its defaults, the enemy kinds, every level's waves against the enemies and spawn
// points, and every other JSON file for its syntax.
DataCheck checkData();

} // namespace content
