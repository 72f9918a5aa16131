#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/menu/menu_kit.hpp"
#include "platform/data/json_reader.hpp"

// The levels' dialogs, from data/dialogs.json: a speaker and sentences in both languages, shown
// as a briefing when the level opens.
namespace content::level {

inline constexpr const char* kDialogsFile = "dialogs.json";

struct LevelDialog {
    std::string level; // the level scene that opens with it
    menu::Words name;
    std::vector<menu::Words> sentences;
};

// A faulty dialog or sentence is reported and left out.
std::vector<LevelDialog> readDialogs(std::string_view text, std::string label,
                                     eng::data::Problems& problems);
std::vector<LevelDialog> readDialogs(eng::data::Problems& problems);
// The shipped dialogs, read once; their faults are logged once.
const std::vector<LevelDialog>& gameDialogs();
// The dialog of `level`, or none.
const LevelDialog* dialogOf(std::string_view level);

// The dialog panel at the top of the level's screen, with its DialogManager, and, when the
// level has a dialog, a trigger that opens it as the level starts. The ready panel's `go`
// closes it, so that a briefing never outlives the hold.
void buildLevelDialog(eng::World& world, eng::GameObject& canvas, std::string_view level,
                      eng::Button& go);

} // namespace content::level
