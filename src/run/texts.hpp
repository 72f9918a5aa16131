#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.hpp"

namespace eng {
class World;
namespace data {
struct Problems;
}
} // namespace eng

// The interface texts of data/texts.json, one string per language for each key. The file's
// language list sets the stored "Language" value of each: "fr" 0, "en" 1, then any further
// language in its order, so a new language is a column of the file and no C++.
//
//     const Phrase& w = phrase(world, "pause.title");   // w.english(), w.french(), w.in(language)

// One text in every language, indexed by the stored "Language" value.
struct Phrase {
    std::vector<std::string> byLanguage;

    // Empty for a language the table does not have.
    const std::string& in(int language) const;
    const std::string& french() const { return in(0); }
    const std::string& english() const { return in(1); }
    // Every language with its "{}" replaced by `value` ("Level {}" -> "Level 3").
    Phrase with(std::string_view value) const;
};

struct TextLanguage {
    std::string code; // "fr"
    std::string name; // in its own language: "Français"
};

// French and English, the stored values 0 and 1, whatever the file says.
std::vector<TextLanguage> fixedLanguages();

// The world's copy of the table; content reads the file into it when the game is registered.
struct TextTable : eng::System {
    std::vector<TextLanguage> languages = fixedLanguages();
    std::map<std::string, Phrase, std::less<>> entries;
};

inline constexpr std::string_view kTextsFile = "texts.json";

// Reads the file's text into `table` (replacing what it held). Each fault, a missing language
// above all, is a line of `problems` naming `file` and the key; such a text falls back to its
// English, or to its key.
void readTextTable(std::string_view json, const std::string& file, TextTable& table,
                   eng::data::Problems& problems);

TextTable& textTable(eng::World& world);

// The texts of `key`. A key the table lacks is warned of once and shows as the key itself.
const Phrase& phrase(eng::World& world, std::string_view key);
