/*
 * Builds the names of stored preferences and supplies the value each reads as when it is missing.
 * The name builders join ship prefixes or level names with suffixes, and catalogue() pairs the
 * resulting names with defaults. The readers get their default through fallbackOf(), which
 * searches a map built once from the catalogue of a single level and redirects other levels' keys
 * to that level. A new key therefore needs an entry in catalogue(), or reading it falls back to
 * zero with a warning.
 */
#include "run/store_keys.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <variant>

#include "platform/core/log.hpp"

namespace keys {
namespace {
// The position is the ship number and the text is part of stored key names, so reordering or
// renaming an entry would cut ships off from their saved values.
constexpr std::array<std::string_view, shipCount> prefixes = {"sd", "fcb", "sc", "sa", "cp"};
// Indexed by the value of Difficulty, so the order must match that enum.
constexpr std::array<std::string_view, 3> difficultyNames = {"Normal", "Hard", "Insane"};

// Ship 1 with "_" and "Level" gives "_fcbLevel". A ship out of range gives an empty name rather
// than a key with a missing prefix.
std::string perShip(int ship, std::string_view before, std::string_view after) {
    std::string_view p = shipPrefix(ship);
    if (p.empty())
        return {};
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

// The numbers are joined without a separator: chapter 0, level 1 gives "Level01". That is why
// fallbackOf() skips the whole run of digits instead of splitting it.
std::string levelName(int chapter, int level) {
    return "Level" + std::to_string(chapter) + std::to_string(level);
}

// The unlock key is the bare level name, with no suffix.
std::string levelUnlocked(std::string_view L) {
    return std::string(L);
}

// Normal has only a trailing underscore, so for "Level01" the keys are "Level01_", "Level01_Hard"
// and "Level01_Insane". levelBestPercent() appends to these, which makes its Normal key
// "Level01_BestScore".
std::string levelBestKills(std::string_view L, Difficulty d) {
    switch (d) {
    case Difficulty::Normal:
        return std::string(L) + "_";
    case Difficulty::Hard:
        return std::string(L) + "_Hard";
    case Difficulty::Insane:
        break;
    }
    return std::string(L) + "_Insane";
}

std::string levelBestPercent(std::string_view L, Difficulty d) {
    return levelBestKills(L, d) + "BestScore";
}

// For "Level01" on Hard with 3 stars this gives "Level01_HardVC3S".
std::string levelStarQuota(std::string_view L, Difficulty d, int stars) {
    return std::string(L) + "_" + std::string(difficultyNames[static_cast<std::size_t>(d)]) + "VC" +
           std::to_string(stars) + "S";
}

std::string levelNormalQuota(std::string_view L) {
    return std::string(L) + "_NormalVC";
}

// Steps the wanted difficulty down until the one below it has three stars. With 2 wanted, a Hard
// best of 40 against a quota of 50 drops it to 1, and then a Normal best of 60 against 50 keeps it
// there. With nothing stored, a best of 0 is below the default quota of 1, so the result is 0.
int earnedDifficulty(const eng::PreferenceStore& store, std::string_view L, int wanted) {
    const auto belowThreeStars = [&](Difficulty d) {
        return readInt(store, levelBestKills(L, d)) < readInt(store, levelStarQuota(L, d, 3));
    };
    int d = std::clamp(wanted, 0, 2);
    if (d == 2 && belowThreeStars(Difficulty::Hard))
        d = 1;
    // Must follow the Insane test, so that a drop from 2 to 1 is itself checked against Normal.
    if (d == 1 && belowThreeStars(Difficulty::Normal))
        d = 0;
    return d;
}

std::vector<KeyInfo> catalogue(const std::vector<std::string>& levels) {
    using eng::StoredValue;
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
        {std::string(shipAboveFinger), StoredValue{0}},
        {std::string(reduceFlashes), StoredValue{0}},
        {std::string(highContrastShots), StoredValue{0}},
        {std::string(largerText), StoredValue{0}},
        {std::string(vibrations), StoredValue{1}},
    };
    for (int c = 0; c < shipCount; ++c) {
        for (const std::string& k : {shipLevel(c), shipThrusterLevel(c), shipAttackSpeedLevel(c),
                                     shipAttackPowerLevel(c), shipHullLevel(c)})
            out.push_back({k, StoredValue{1}});
        out.push_back({shipPowerUp(c), StoredValue{0}});
    }
    // Each level adds 17 entries: its unlock key, five for each of three difficulties, and the
    // Normal quota. Suffixes added here apply to every level, because index() takes them from one
    // sample level.
    for (const std::string& L : levels) {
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

namespace {

// The catalogue by name, built on first use.
const std::map<std::string, eng::StoredValue, std::less<>>& index() {
    // Built once and not changed afterwards, so the pointers handed out by exact() and
    // fallbackOf() stay valid.
    static const auto byName = [] {
        std::map<std::string, eng::StoredValue, std::less<>> out;
        // The first level's keys stand for every level's: the pattern is looked up by suffix.
        for (KeyInfo& k : catalogue({levelName(0, 1)}))
            if (k.fixedFallback)
                out.emplace(std::move(k.name), std::move(k.fallback));
        return out;
    }();
    return byName;
}

const eng::StoredValue* exact(std::string_view key) {
    const auto& byName = index();
    const auto it = byName.find(key);
    return it == byName.end() ? nullptr : &it->second;
}

// What a reader gets for `key` when its type is T: the catalogue's default, or T's zero with a
// warning.
template <class T> T fallbackFor(std::string_view key, const char* type) {
    if (const eng::StoredValue* v = fallbackOf(key)) {
        if (const T* typed = std::get_if<T>(v))
            return *typed;
        // The order must follow the alternatives of eng::StoredValue, since index() picks the
        // wording.
        constexpr std::array<const char*, 3> types = {"an int", "a float", "a text"};
        eng::log::warning("Store key \"" + std::string(key) + "\" is " + types[v->index()] +
                          " in the key catalogue, not " + type + ".");
        return T{};
    }
    eng::log::warning("Store key \"" + std::string(key) + "\" is not in the key catalogue.");
    return T{};
}

} // namespace

const eng::StoredValue* fallbackOf(std::string_view key) {
    // Complete names are tried first; only a miss goes on to the level pattern.
    if (const eng::StoredValue* v = exact(key))
        return v;
    // "Level" + chapter + level number + suffix: the same suffix on the campaign's first level.
    constexpr std::string_view level = "Level";
    if (key.substr(0, level.size()) != level)
        return nullptr;
    // For "Level12_Hard" the scan stops after "12", and the suffix "_Hard" is looked up as
    // "Level01_Hard", which gives 0. A bare "Level12" leaves an empty suffix and finds the unlock
    // key "Level01".
    std::size_t end = level.size();
    while (end < key.size() && std::isdigit(static_cast<unsigned char>(key[end])) != 0)
        ++end;
    // A level name has at least one digit for the chapter and one for the level, so fewer than two
    // cannot be a level key.
    if (end - level.size() < 2)
        return nullptr;
    return exact(levelName(0, 1) + std::string(key.substr(end)));
}

std::int32_t readInt(const eng::PreferenceStore& store, std::string_view key) {
    // The default is worked out before the store is asked, so a key missing from the catalogue
    // logs its warning even when a value is stored.
    return store.getInt(key, fallbackFor<std::int32_t>(key, "an int"));
}

float readFloat(const eng::PreferenceStore& store, std::string_view key) {
    return store.getFloat(key, fallbackFor<float>(key, "a float"));
}

std::string readString(const eng::PreferenceStore& store, std::string_view key) {
    return store.getString(key, fallbackFor<std::string>(key, "a text"));
}

void keepInt(eng::PreferenceStore& store, std::string_view key, std::int32_t value) {
    // Compares with what a reader would get, default included: keeping 1 for the vibrations key in
    // a new store writes nothing, since 1 is already its default.
    if (readInt(store, key) != value)
        store.setInt(key, value);
}

} // namespace keys
