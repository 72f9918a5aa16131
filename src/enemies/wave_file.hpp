#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/wave.hpp"

// A text file handed to a behaviour, with the name it is reported under.
struct TextAsset {
    std::string name;
    std::string text;
};

// What a wave file is checked against: the templates that can be loaded and the number of
// spawn points of the level. Unset parts are not checked.
struct WaveFileCheck {
    std::function<bool(std::string_view)> templateExists;
    int spawnPointCount = -1;
};

// Far more than any level sends; a longer list would stall the frame that spawns it.
constexpr std::size_t kMaxWaveEntries = 2000;

struct WaveFileReading {
    WaveList list;                     // the entries that can be used, in file order
    std::vector<std::string> problems; // one line per unusable file or entry
};

// Reads a wave file: {"wave": [ {entry}, ... ]}, entries filled by field name. A file that
// cannot be read gives no entries; a broken entry is left out and the others are kept.
WaveFileReading readWaveFile(std::string_view text, std::string_view fileName,
                             const WaveFileCheck& check = {});

// Ends a list whose last entry spawns something with an entry that spawns nothing, at the same
// point of the music, so the end-of-track flag waits until the last enemy has come. A list that
// already ends so is left as it is.
void appendClosingEntry(WaveList& list);
