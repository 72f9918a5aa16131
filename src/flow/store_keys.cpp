/*
 * Builds the string keys under which settings, ship upgrades and level results are stored, and
 * lists them with their defaults. Longer keys are put together from shorter ones, and catalogue()
 * calls the same builders as everyone else, so the list cannot drift from the keys in use. The
 * spellings are a contract with saved data: change one piece and values stored under the old key
 * are no longer found.
 */
#include "flow/store_keys.hpp"

#include <array>

namespace keys {
namespace {
// The position is the ship number, so the order must not change. A list shorter than shipCount
// would still compile and leave empty prefixes, which perShip treats as no ship.
constexpr std::array<std::string_view, shipCount> prefixes = {"sd", "fcb", "sc", "sa", "cp"};
// Indexed by the numeric value of Difficulty without a range check, so the order has to follow the
// enum.
constexpr std::array<std::string_view, 3> difficultyNames = {"Normal", "Hard", "Insane"};

std::string perShip(int ship, std::string_view before, std::string_view after) {
    std::string_view p = shipPrefix(ship);
    // An unknown ship gives an empty key rather than "_Level", which all bad ship numbers would
    // share.
    if (p.empty())
        return {};
    // Ship 1 with "_" and "Level_Hull" gives "_fcbLevel_Hull"; the power-up key has no leading
    // underscore, as in "sdPowerUp".
    return std::string(before) + std::string(p) + std::string(after);
}
} // namespace

std::string_view shipPrefix(int ship) {
    return ship >= 0 && ship < shipCount ? prefixes[static_cast<std::size_t>(ship)]
                                         : std::string_view{};
}
std::string shipLevel(int c) {
    return perShip(c, "_", "Level");
}
std::string shipThrusterLevel(int c) {
    return perShip(c, "_", "Level_ThrusterSpeed");
}
std::string shipAttackSpeedLevel(int c) {
    return perShip(c, "_", "Level_AttackSpeed");
}
std::string shipAttackPowerLevel(int c) {
    return perShip(c, "_", "Level_AttackPower");
}
std::string shipHullLevel(int c) {
    return perShip(c, "_", "Level_Hull");
}
std::string shipPowerUp(int c) {
    return perShip(c, "", "PowerUp");
}

// Nothing separates the two numbers, so both must stay single digits to be unique: chapter 1 with
// level 12 and chapter 11 with level 2 would both give "Level112".
std::string levelName(int chapter, int level) {
    return "Level" + std::to_string(chapter) + std::to_string(level);
}

std::string levelUnlocked(std::string_view L) {
    return std::string(L);
}

std::string levelBestKills(std::string_view L, Difficulty d) {
    switch (d) {
    case Difficulty::Normal:
        // Normal has no word of its own, only the underscore: "Level03_" beside "Level03_Hard".
        return std::string(L) + "_";
    case Difficulty::Hard:
        return std::string(L) + "_Hard";
    case Difficulty::Insane:
        break;
    }
    return std::string(L) + "_Insane";
}

std::string levelBestPercent(std::string_view L, Difficulty d) {
    // Appended straight to the kills key: "Level03_BestScore" on Normal, "Level03_HardBestScore"
    // on Hard.
    return levelBestKills(L, d) + "BestScore";
}

std::string levelStarQuota(std::string_view L, Difficulty d, int stars) {
    return std::string(L) + "_" + std::string(difficultyNames[static_cast<std::size_t>(d)]) + "VC" +
           std::to_string(stars) + "S";
}

std::string levelNormalQuota(std::string_view L) {
    return std::string(L) + "_NormalVC";
}

std::vector<std::string> campaignLevels() {
    std::vector<std::string> out;
    // Chapters count from 0 and levels from 1: "Level01" to "Level07", "Level11" to "Level15",
    // "Level21" to "Level25", 17 names in all.
    constexpr std::array<int, 3> levelsPerChapter = {7, 5, 5};
    for (int c = 0; c < 3; ++c)
        for (int n = 1; n <= levelsPerChapter[static_cast<std::size_t>(c)]; ++n)
            out.push_back(levelName(c, n));
    return out;
}

std::vector<KeyInfo> catalogue() {
    using eng::StoredValue;
    // The literal's type sets the type of the stored default, so 0 and 0.0f are not
    // interchangeable here.
    std::vector<KeyInfo> out = {
        {std::string(character), StoredValue{defaultCharacter}},
        {std::string(difficultySelected), StoredValue{0}},
        {std::string(chapterSelected), StoredValue{0}},
        {std::string(levelSelected), StoredValue{0}},
        {std::string(language), StoredValue{0}},
        {std::string(count), StoredValue{0}},
        {std::string(movement), StoredValue{0.0f}},
        {std::string(attackSpeed), StoredValue{0.0f}},
        {std::string(attackStrength), StoredValue{0}},
        {std::string(structure), StoredValue{0}},
        {std::string(velocity), StoredValue{0.0f}},
        {std::string(optionVolume), StoredValue{0.0f}, false},
        {std::string(soundVolume), StoredValue{0.0f}, false},
        {std::string(recordedTime), StoredValue{std::string(defaultRecordedTime)}},
    };
    for (int c = 0; c < shipCount; ++c) {
        for (const std::string& k : {shipLevel(c), shipThrusterLevel(c), shipAttackSpeedLevel(c),
                                     shipAttackPowerLevel(c), shipHullLevel(c)})
            out.push_back({k, StoredValue{1}});
        out.push_back({shipPowerUp(c), StoredValue{0}});
    }
    // Each level adds 17 entries: the unlock key, five for each of three difficulties (kills,
    // percent, three star quotas) and the Normal quota. The 17 levels make 289.
    for (const std::string& L : campaignLevels()) {
        out.push_back({levelUnlocked(L), StoredValue{0}});
        for (Difficulty d : {Difficulty::Normal, Difficulty::Hard, Difficulty::Insane}) {
            out.push_back({levelBestKills(L, d), StoredValue{0}});
            out.push_back({levelBestPercent(L, d), StoredValue{0}});
            for (int stars = 1; stars <= 3; ++stars)
                out.push_back({levelStarQuota(L, d, stars), StoredValue{1}});
        }
        out.push_back({levelNormalQuota(L), StoredValue{100}});
    }
    return out;
}

} // namespace keys
