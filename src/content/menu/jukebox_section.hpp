#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/menu/menu_kit.hpp"
#include "platform/data/json_reader.hpp"

namespace eng {
class Camera;
} // namespace eng

// The menu's jukebox: the song table of data/songs.json, the ten song buttons and the
// visualiser behind them.
namespace content::menu {

inline constexpr const char* kSongsFile = "songs.json";
inline constexpr std::size_t kSongCount = 10;

struct Song {
    std::string file;       // the Ogg Vorbis file beside the game's audio ("Song3.ogg")
    Words title;            // shown while it plays
    std::string unlockedBy; // the level whose unlock opens it; empty for always
};

// The ten songs, in button order. A faulty entry is reported and keeps its default (its file
// "SongN.ogg", no title, locked for good); song 0 is always open whatever the file says.
std::vector<Song> readSongs(std::string_view text, std::string label,
                            eng::data::Problems& problems);
std::vector<Song> readSongs(eng::data::Problems& problems);
// The shipped table, read once; its faults are logged once.
const std::vector<Song>& gameSongs();

// Where the game reads a song file from: a file beside the other audio on the desktop, an
// address of the page's own site on the web ("songs/Song3.ogg"), fetched when it is pressed.
std::string songLocation(std::string_view file);

// The ten song buttons; their PlaylistManager stays on "Jukebox", an object of the canvas
// that is always active, where the menu manager finds it when the menu starts. The
// visualiser stands behind the buttons, its halves at the edges of `camera`'s view, playing
// what `music` (the live "ArchiveMusic") plays. Returns the visualiser's first bar.
eng::GameObject& buildJukeboxSection(Layer& canvas, Layer panel, eng::Camera& camera,
                                     eng::GameObject& music);

} // namespace content::menu
