// The menu comes up before its theme is decoded; the theme, decoded to its first seconds a
// piece per frame behind it (the rest streams as it plays), then starts with a short fade-in,
// unless a jukebox song was chosen first; a menu left early resumes the decoding when it comes
// back.
#include <gtest/gtest.h>

#include <functional>

#include "audio/archive_music.hpp"
#include "audio/playlist_manager.hpp"
#include "content/audio_assets.hpp"
#include "content/menu_theme_load.hpp"
#include "flow/flow_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/widgets.hpp"

namespace {

class MenuTheme : public FlowFixture {
protected:
    MenuTheme() { content::clearClipCache(); }
    ~MenuTheme() override { content::clearClipCache(); }

    bool ready() { return on<content::MenuThemeLoad>("MenuThemeLoad").ready(); }
    // Frames until the theme is there (at most `limit`); how many it took.
    int framesUntilReady(int limit = 400) {
        int n = 0;
        while (!ready() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    eng::AudioSource& music() { return on<eng::AudioSource>("ArchiveMusic"); }
};

TEST_F(MenuTheme, TheMenuComesUpFirstThenTheThemeFadesIn) {
    load("MainMenu");
    frames(1);
    EXPECT_NE(world.find("Canvas/SectionBar/JukeboxSection"), nullptr);
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(content::clipIsCached("MenuTheme"));

    const int took = framesUntilReady();
    EXPECT_GT(took, 1) << "its first seconds take frames";
    EXPECT_LT(took, 20) << "it plays once its first seconds are there, the rest streams";
    ASSERT_TRUE(ready());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop);
    EXPECT_EQ(music().clip->name, "MenuTheme");
    EXPECT_EQ(music().clip, on<ArchiveMusic>("ArchiveMusic").menuMusic);
    EXPECT_LT(music().volume, 0.1f) << "it starts faded out";
    frames(15); // a quarter of a second
    EXPECT_GT(music().volume, 0.3f);
    EXPECT_LT(music().volume, 0.7f);
    frames(20);
    EXPECT_EQ(music().volume, 1.0f);
}

TEST_F(MenuTheme, ASongChosenBeforeTheThemeIsReadyWins) {
    load("MainMenu");
    frames(1);
    auto& playlist = on<PlaylistManager>("Canvas/Jukebox");
    // Half a second of the song a frame: it is still on its way when the theme is ready.
    playlist.framesPerStep = 22050;
    on<eng::Button>("Canvas/SectionBar/JukeboxSection").click();
    frames(1);
    on<eng::Button>("Canvas/JukeboxPanel/Song0").click();
    framesUntilReady();
    ASSERT_TRUE(ready());
    ASSERT_TRUE(playlist.loading());
    EXPECT_FALSE(music().isPlaying()) << "the theme does not start while the song comes";
    for (int i = 0; i < 400 && playlist.loading(); ++i)
        frames(1);
    frames(40);
    EXPECT_EQ(music().clip->name, "Song0");
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().volume, 1.0f);

    // Stopping the song brings the theme, now there.
    on<eng::Button>("Canvas/JukeboxPanel/Song0").click();
    EXPECT_EQ(music().clip->name, "MenuTheme");
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(MenuTheme, AMenuLeftEarlyResumesTheDecodingOnItsReturn) {
    int alone = 0;
    for (auto step = content::preloadClip("MenuTheme"); step(world) < 1.0f;)
        ++alone;
    content::clearClipCache();

    load("MainMenu");
    frames(20);
    load("MainMenu"); // a visit again: the music object survives, its copy goes
    frames(1);
    const int rest = framesUntilReady();
    EXPECT_LE(rest, alone - 15);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip->name, "MenuTheme");
}

} // namespace
