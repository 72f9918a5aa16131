// The jukebox's song table and the section the menu builds from it: every song opened by a level
// the campaign has, and a song pressed in the menu read from its file then, not before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/audio_visual.hpp"
#include "audio/playlist_manager.hpp"
#include "content/audio_assets.hpp"
#include "content/data/data_check.hpp"
#include "content/data/data_files.hpp"
#include "content/levels/level_table.hpp"
#include "content/menu/jukebox_section.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/net/http_client.hpp"
#include "platform/ui/widgets.hpp"
#include "support/data_copy.hpp"
#include "support/temp_folder.hpp"

namespace {

using content::menu::readSongs;
using content::menu::Song;

// Each song's key is one that Normal wins from a new store write, the campaign's table
// followed as the selection lets a player follow it.
TEST(SongTable, EverySongIsOpenedByWinsOnNormalInCampaignOrder) {
    eng::data::Problems problems;
    const std::vector<Song> songs = readSongs(problems);
    EXPECT_TRUE(problems.empty()) << problems.lines.front();
    ASSERT_EQ(songs.size(), 10u);
    EXPECT_EQ(songs[0].unlockedBy, "");
    EXPECT_EQ(songs[2].unlockedBy, "Level08");
    EXPECT_EQ(songs[9].unlockedBy, "Level21");
    const run::Campaign& campaign = content::levels::gameLevels().campaign;
    const run::Reach reach = run::reachFromNewStore(campaign);
    for (std::size_t s = 1; s < songs.size(); ++s)
        EXPECT_TRUE(reach.has(songs[s].unlockedBy)) << "song " << s << ": " << songs[s].unlockedBy;
    const std::vector<std::string> order = campaign.levels();
    auto position = [&](const std::string& name) {
        const auto it = std::find(order.begin(), order.end(), name);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    // The old keys in their own order (Level19, Level28, Level36 ...) keep that order on the
    // campaign's levels.
    const std::size_t byOldKey[] = {1, 4, 3, 7, 9, 6, 8, 5};
    int previous = position("Level08");
    for (std::size_t song : byOldKey) {
        const int at = position(songs[song].unlockedBy);
        EXPECT_GT(at, previous) << "song " << song << ": " << songs[song].unlockedBy;
        previous = at;
    }
    for (const Song& s : songs) {
        EXPECT_FALSE(s.title.english.empty()) << s.file;
        EXPECT_FALSE(s.title.french.empty()) << s.file;
    }
}

// Puts each faulty entry second, behind a good one, and expects the reader to return the full ten
// songs all the same.
TEST(SongTable, AFaultIsOneLineAndTheSongKeepsItsDefault) {
    struct Case {
        // The JSON object of the faulty song.
        const char* entry;
        // A piece of text its fault line must contain.
        const char* says;
    };
    const Case cases[] = {
        {R"({"file": "a.ogg", "unlockedBy": "Level1"})", "not a level name"},
        {R"({"file": "a.ogg", "unlockedBy": 12})", "unlockedBy"},
        {R"({"file": "a.ogg", "unlockedBy": "Level15", "colour": 1})", "colour"},
        {R"({"file": "a.ogg", "unlockedBy": "Level15", "title": {"en": "A"}})", "\"fr\""},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"songs": [{"file": "z.ogg"}, )") + c.entry + "]}";
        eng::data::Problems problems;
        const std::vector<Song> songs = readSongs(text, "songs.json", problems);
        ASSERT_EQ(songs.size(), 10u);
        // One line for the fault, one for the eight songs missing from this short list.
        ASSERT_EQ(problems.lines.size(), 2u) << c.entry;
        // The line about the short list comes first, then the one about the entry. Two songs were
        // given, so it says 2 of 10.
        EXPECT_NE(problems.lines[0].find("2 songs of 10"), std::string::npos) << problems.lines[0];
        EXPECT_NE(problems.lines[1].find(c.says), std::string::npos) << problems.lines[1];
        EXPECT_EQ(songs[0].file, "z.ogg");
        // Songs beyond the end of the list keep the file name made from their index, counted from
        // zero, so the tenth is Song9.
        EXPECT_EQ(songs[9].file, "Song9.ogg");
        EXPECT_EQ(songs[9].unlockedBy, "") << "a song the file lacks stays locked";
    }
    eng::data::Problems none;
    // The top level is an array here and not an object with "songs". The reader still returns ten
    // songs and reports the problem.
    EXPECT_EQ(readSongs("[]", "songs.json", none).size(), 10u);
    EXPECT_FALSE(none.empty());
}

class JukeboxMenu : public FlowFixture {
protected:
    JukeboxMenu() {
        content::clip("MenuTheme"); // decoded already, as on any visit after the first
        load("MainMenu");
        // Two frames let the menu settle, so the tests start from a menu that is up and running.
        frames(2);
    }
};

TEST_F(JukeboxMenu, ASongPressedIsReadThenAndPlaysOnTheMusicObject) {
    auto& music = on<eng::AudioSource>("ArchiveMusic");
    EXPECT_EQ(music.clip->name, "MenuTheme");
    // No request is waiting before the press, which shows that opening the menu alone reads no
    // song.
    EXPECT_EQ(eng::http(world).pending(), 0u);
    // Opens the jukebox section first and gives it a frame, since the song buttons sit on its
    // panel.
    on<eng::Button>("Canvas/SectionBar/JukeboxSection").click();
    frames(1);
    on<eng::Button>("Canvas/JukeboxPanel/Song0").click();
    auto& playlist = on<PlaylistManager>("Canvas/Jukebox");
    EXPECT_NE(playlist.audioURL.find("Song0.ogg"), std::string::npos) << playlist.audioURL;
    EXPECT_TRUE(playlist.loading());
    // The song arrives over several frames. The wait ends after 120 at the latest, and a song
    // still loading then fails the clip check below.
    for (int i = 0; i < 120 && playlist.loading(); ++i)
        frames(1);
    EXPECT_EQ(music.clip->name, "Song0");
    EXPECT_TRUE(music.isPlaying());
    // More than 90 seconds long, so the whole song was read and not just its beginning.
    EXPECT_GT(music.clip->length(), 90.0);
    // A fresh store reads French.
    EXPECT_NE(on<eng::Text>("Canvas/JukeboxPanel/NowPlaying").text.find("Première lumière"),
              std::string::npos);

    // The visualiser behind the buttons moves with it.
    frames(10);
    // Looks at one bar by its full path. Its height is its vertical scale, which must have grown
    // past 20 within the ten frames of music.
    const float height =
        world
            .find("Canvas/JukeboxPanel/AudioVisualiser/AudioVisualLeft/LineRendererL/"
                  "AudioVisualLeftBar2")
            ->transform()
            .localScale.y;
    EXPECT_GT(height, 20.0f);
    EXPECT_EQ(world.find("Canvas/JukeboxPanel/AudioVisualiser/AudioRing/AudioVisualInstantiate")
                  ->transform()
                  .childCount(),
              512u);
}

} // namespace

namespace {

// A song or dialog naming a level the table lacks would never unlock or show: --check-data
// says so.
TEST(SongTable, TheDataCheckNamesAnUnlockOrDialogLevelTheTableLacks) {
    ruvu_test::TempFolder folder("ruvu-songs-");
    const std::filesystem::path data = folder.path() / "data";
    ruvu_test::copyShippedData(data);
    auto rewrite = [&](const char* file, const std::string& from, const std::string& to) {
        std::string text = ruvu_test::readText(data / file);
        text.replace(text.find(from), from.size(), to);
        std::ofstream(data / file) << text;
    };
    rewrite("songs.json", "\"Level13\"", "\"Level28\"");
    rewrite("dialogs.json", "\"level\": \"Level21\"", "\"level\": \"Level29\"");
    content::useDataFolder(data.string());
    const content::DataCheck check = content::checkData();
    content::useDataFolder("");
    ASSERT_EQ(check.faults.size(), 2u);
    const auto names = [&](const char* level) {
        return std::count_if(check.faults.begin(), check.faults.end(),
                             [level](const auto& f) { return f.find(level) != std::string::npos; });
    };
    EXPECT_EQ(names("Song4.ogg is unlocked by \"Level28\""), 1);
    EXPECT_EQ(names("the dialog of Level29"), 1);
}

} // namespace
