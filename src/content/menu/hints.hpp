#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "interface/gui_hints.hpp"
#include "platform/data/json_reader.hpp"

// The loading screens' gameplay hints, as data: data/hints.json holds the header prefixes and
// the hints, each a title and a body in English ("en") and French ("fr").
namespace content::menu {

inline constexpr const char* kHintsFile = "hints.json";

struct HintSet {
    std::string englishPrefix = "Hint ";
    std::string frenchPrefix = "Astuce ";
    std::vector<HintText> hints;
};

// Reads the file; a hint missing a text is reported and left out.
HintSet readHints(std::string_view text, std::string label, eng::data::Problems& problems);
// The data folder's hints.json (a missing file is reported: no hint is shown).
HintSet readHints(eng::data::Problems& problems);
// The game's hints, read once; what is wrong with them is logged as warnings.
const HintSet& gameHints();

} // namespace content::menu
