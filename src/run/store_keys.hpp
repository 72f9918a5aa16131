#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/preference_store.hpp"

// Every key the game stores, in one place: literal names, and the builders of per-ship and
// per-level names. Readers take their defaults from the catalogue (readInt and the others).
namespace keys {

inline constexpr std::string_view character = "_character";                  // int, 2
inline constexpr std::string_view difficultySelected = "DifficultySelected"; // int, 0
inline constexpr std::string_view chapterSelected = "ChapterSelected";       // int, 0
inline constexpr std::string_view levelSelected = "LevelSelected";           // int, 0
inline constexpr std::string_view language = "Language";                     // int, 0 French
inline constexpr std::string_view count = "_count";                          // int, 0
inline constexpr std::string_view movement = "_movement";                    // float, 0
inline constexpr std::string_view attackSpeed = "_attackSpeed";              // float, 0
inline constexpr std::string_view attackStrength = "_attackStrength";        // int, 0
inline constexpr std::string_view structure = "_structure";                  // int, 0
inline constexpr std::string_view velocity = "_velocity";                    // float, 0
inline constexpr std::string_view optionVolume = "OptionVolume"; // float, the slider's value
inline constexpr std::string_view soundVolume = "SoundVolume";   // float, the slider's value
inline constexpr std::string_view recordedTime = "RecordedTime"; // string, "03-07-2022"
// int, 0: 1 flies the ship a thumb's width above the finger instead of under it.
inline constexpr std::string_view shipAboveFinger = "ShipAboveFinger";
// The accessibility options, ints, 0 (off) by default: 1 tones flashes down, outlines the
// enemies' shots in a shape of their own, makes the interface's text larger.
inline constexpr std::string_view reduceFlashes = "ReduceFlashes";
inline constexpr std::string_view highContrastShots = "HighContrastShots";
inline constexpr std::string_view largerText = "LargerText";
// int, 1: 0 turns off the pulses on a hit, the ship's death and a boss's defeat.
inline constexpr std::string_view vibrations = "Vibrations";

inline constexpr int defaultCharacter = 2;
inline constexpr std::string_view defaultRecordedTime = "03-07-2022";
inline constexpr int shipCount = 5;

// The key prefix of a ship ("sd", "fcb", "sc", "sa", "cp"); empty outside 0 to 4.
std::string_view shipPrefix(int ship);
std::string shipLevel(int character);            // "_sdLevel", int, 1
std::string shipThrusterLevel(int character);    // "_sdLevel_ThrusterSpeed", int, 1
std::string shipAttackSpeedLevel(int character); // "_sdLevel_AttackSpeed", int, 1
std::string shipAttackPowerLevel(int character); // "_sdLevel_AttackPower", int, 1
std::string shipHullLevel(int character);        // "_sdLevel_Hull", int, 1
std::string shipPowerUp(int character);          // "sdPowerUp", int, 0

enum class Difficulty { Normal = 0, Hard = 1, Insane = 2 };

// "Level" + chapter index (from 0) + level number (from 1), e.g. "Level01".
std::string levelName(int chapter, int level);
// Per-level keys; L is a level name.
std::string levelUnlocked(std::string_view L);                  // L, int, 0
std::string levelBestKills(std::string_view L, Difficulty d);   // L"_", L"_Hard", L"_Insane"
std::string levelBestPercent(std::string_view L, Difficulty d); // ... + "BestScore", int, 0
std::string levelStarQuota(std::string_view L, Difficulty d, int stars); // L"_NormalVC1S", 1
std::string levelNormalQuota(std::string_view L);                        // L"_NormalVC", int, 100

// The highest difficulty, at most `wanted`, that L has earned: Hard by three stars on Normal,
// Insane by three stars on Hard; Normal always.
int earnedDifficulty(const eng::PreferenceStore& store, std::string_view L, int wanted);

struct KeyInfo {
    std::string name;
    eng::StoredValue fallback;
    // False for the volume keys, whose fallback is the slider's current value.
    bool fixedFallback = true;
};
// Every key of the catalogue with its type (the fallback's) and the default its readers pass,
// the per-level ones for each of `levels` (the campaign's, from its table).
std::vector<KeyInfo> catalogue(const std::vector<std::string>& levels);

// The catalogue's default for `key`, or null for a key it does not know. A per-level key
// ("Level19", "Level08_") has the default of its pattern, whatever levels the campaign holds. The
// volume keys have none of their own: their readers pass the slider's value.
const eng::StoredValue* fallbackOf(std::string_view key);

// Reads `key` with the catalogue's default. A key the catalogue does not know, or of another
// type, reads as 0 (or the empty text) with a warning.
std::int32_t readInt(const eng::PreferenceStore& store, std::string_view key);
float readFloat(const eng::PreferenceStore& store, std::string_view key);
std::string readString(const eng::PreferenceStore& store, std::string_view key);

// Stores `value` unless `key` already reads as it: a choice the game only shows again is not
// written, so a row the store could not read (read as its default) keeps its bytes.
void keepInt(eng::PreferenceStore& store, std::string_view key, std::int32_t value);

} // namespace keys
