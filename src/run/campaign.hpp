#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The campaign's shape, read from data/levels.json: its chapters in order, each with its levels
// and its finale, and which keys each level's won Normal run writes. The menus, the songs, the
// bots and the checks all go by it, so a chapter or a level is added in the data alone.
namespace run {

struct Chapter {
    std::string english; // the title
    std::string french;
    // The unlock key that lists the chapter in the chapter list; empty: always listed.
    std::string listedBy;
    std::vector<std::string> levels; // in playing order
    // The level at the position past the last one; empty for none.
    std::string finale;

    // Positions 0 .. count() - 1 are the levels; position count() is the finale's.
    int count() const { return static_cast<int>(levels.size()); }
    // The level at `position`, or empty for a position that holds none.
    std::string at(int position) const;
    // The position of `level` in the chapter, or -1.
    int positionOf(std::string_view level) const;
};

struct Campaign {
    std::vector<Chapter> chapters;
    // Level name to the keys its won Normal run writes, in order.
    std::map<std::string, std::vector<std::string>, std::less<>> unlocks;

    // Every level and finale, chapter after chapter, in playing order.
    std::vector<std::string> levels() const;
    const std::vector<std::string>& unlocksOf(std::string_view level) const;
    // The chapter holding `level` (as a level or its finale), or -1.
    int chapterOf(std::string_view level) const;
    // The key the menu writes so the campaign can begin: its first level.
    std::string firstLevel() const;
};

// What a player reaches from a new store by winning, on Normal, every level the level
// selection lets them pick, until nothing new opens. `unlocked` holds each key that got 1.
struct Reach {
    std::vector<std::string> unlocked;
    std::vector<std::string> selectable; // the levels the selection could show and launch
    bool has(std::string_view key) const;
    bool canSelect(std::string_view level) const;
};
Reach reachFromNewStore(const Campaign& campaign);

} // namespace run
