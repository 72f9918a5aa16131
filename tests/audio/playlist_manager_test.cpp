// The jukebox: songs unlocked by progress, read from their files only when pressed, played once,
// and a press while a song plays bringing back the menu theme.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/archive_music.hpp"
#include "audio/playlist_manager.hpp"
#include "content/audio_assets.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/net/http_client.hpp"
#include "platform/ui/widgets.hpp"
#include "support/scene_fixture.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// The position in the list is the song's number, so it must stay in step with the ten files and
// ten buttons. Song 3, for example, opens with Level15. Song 0 is open with nothing stored.
const std::vector<std::string> kKeys = {"",        "Level11", "Level08", "Level15", "Level13",
                                        "Level26", "Level23", "Level16", "Level25", "Level21"};

class Jukebox : public SceneFixture {
protected:
    Jukebox() {
        // Each song file is a short generated sound, so decoding stays quick.
        const fs::path source = fs::path(content::audioFolder()) / "Click4.ogg";
        for (int i = 0; i < 10; ++i) {
            const fs::path file = folder.path() / ("Song" + std::to_string(i) + ".ogg");
            // The path of song 7 is still added to locations, so the song can be pressed like the
            // others and fails only when its file is read.
            if (i != 7) // song 7's file is missing
                fs::copy_file(source, file);
            locations.push_back(file.string());
        }
        menuTheme = eng::AudioClip::silent("MenuTheme", 5.0);
    }

    // The menu as the scene builds it: the music object, the buttons, the manager.
    void build() {
        // Tests call build() themselves, after writing to the store, because the unlock keys have
        // to be stored before InitializePlayList settles which songs are open.
        eng::GameObject& musicObject = makeObject("ArchiveMusic");
        auto& archive = musicObject.addComponent<ArchiveMusic>();
        archive.songs = locations;
        archive.menuMusic = menuTheme;
        music = &musicObject.addComponent<eng::AudioSource>();
        music->clip = menuTheme;
        music->loop = true;
        music->play();
        eng::GameObject& jukebox = makeObject("Jukebox");
        for (int i = 0; i < 10; ++i) {
            eng::GameObject& b = makeObject("Song" + std::to_string(i), &jukebox);
            b.addComponent<eng::Image>();
            b.addComponent<eng::Button>();
            makeObject("Text", &b).addComponent<eng::Text>();
            buttons.push_back(b.getComponent<eng::Button>());
        }
        manager = &jukebox.addComponent<PlaylistManager>();
        // The order of the buttons sets their song numbers: Play(i) changes the sprite of button
        // i.
        for (eng::Button* b : buttons)
            manager->buttons.emplace_back(*b);
        manager->unlockKeys = kKeys;
        stepFrames(1);
        manager->InitializePlayList();
    }
    // The button's sprite shows the song's state: spriteLock, spritePlay or spriteStop.
    std::string sprite(int i) {
        return buttons[static_cast<std::size_t>(i)]->getComponent<eng::Image>()->sprite;
    }
    std::string clipName() { return music->clip ? music->clip->name : ""; }
    // Frames until the song's file has come in and been decoded.
    void waitForSong() {
        // The limit of 60 frames keeps a song that never arrives from hanging the test. The loop
        // can therefore end with loading() still true.
        for (int i = 0; i < 60 && manager->loading(); ++i)
            stepFrames(1);
    }

    ruvu_test::TempFolder folder{"ruvu-jukebox-"};
    std::vector<std::string> locations;
    eng::ClipRef menuTheme;
    // These pointers stay null until build() has run, and the objects they point to belong to the
    // world.
    eng::AudioSource* music = nullptr;
    PlaylistManager* manager = nullptr;
    std::vector<eng::Button*> buttons;
};

TEST_F(Jukebox, AFreshGameOpensSongZeroAloneAndALockedPressChangesNothing) {
    build();
    EXPECT_TRUE(manager->playlist[0]);
    for (int i = 1; i < 10; ++i) {
        EXPECT_FALSE(manager->playlist[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(sprite(i), manager->spriteLock) << i;
    }
    EXPECT_EQ(sprite(0), manager->spritePlay);
    // Song 4 is locked, so the press must neither stop the theme nor ask for a file.
    manager->Play(4);
    stepFrames(3);
    EXPECT_FALSE(manager->isPlaying);
    EXPECT_EQ(clipName(), "MenuTheme");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(eng::http(world).pending(), 0u) << "a locked song is never fetched";
}

TEST_F(Jukebox, OnlyAStoredOneUnlocksASong) {
    struct Case {
        std::size_t song;
        int stored;
        bool unlocked;
    };
    // Only a stored value of exactly 1 opens a song; 0, 2 and -1 all leave it locked, so the test
    // is not for a value other than zero or above it.
    const Case cases[] = {{3, 1, true}, {4, 0, false}, {5, 2, false}, {9, -1, false}};
    for (const Case& c : cases)
        store().setInt(kKeys[c.song], c.stored);
    build();
    for (const Case& c : cases)
        EXPECT_EQ(manager->playlist[c.song], c.unlocked) << kKeys[c.song] << " = " << c.stored;
    EXPECT_FALSE(manager->playlist[2]) << "no key stored";
}

TEST_F(Jukebox, LockedAndUnlockedButtonsLookDifferent) {
    store().setInt("Level08", 1);
    build();
    // Button 2 belongs to Level08 and is open; button 3 has no stored key and is locked.
    const eng::Image* open = buttons[2]->getComponent<eng::Image>();
    const eng::Image* shut = buttons[3]->getComponent<eng::Image>();
    EXPECT_NE(open->color, shut->color);
    const auto label = [&](int i) {
        return buttons[static_cast<std::size_t>(i)]
            ->transform()
            .find("Text")
            ->gameObject()
            .getComponent<eng::Text>()
            ->text;
    };
    // The first three characters already differ, so the state can be read from the text without
    // relying on colour.
    EXPECT_NE(label(2).substr(0, 3), label(3).substr(0, 3)) << label(2) << " / " << label(3);
    // Labels count from one, so song 2 is shown with a 3.
    EXPECT_NE(label(2).find('3'), std::string::npos);
}

TEST_F(Jukebox, ASongIsFetchedWhenPressedAndASecondPressBringsTheThemeBack) {
    store().setInt("Level15", 1);
    store().setInt("Level26", 1);
    build();
    EXPECT_EQ(eng::http(world).pending(), 0u) << "nothing is fetched before a press";

    // The press changes the flags, the sprite and the music at once, while the file comes in over
    // later frames. isPlaying therefore means that a song has been chosen, and it is true before
    // any of it is heard.
    manager->Play(3);
    EXPECT_TRUE(manager->isPlaying);
    EXPECT_EQ(manager->clipOrder, 3);
    EXPECT_EQ(manager->audioURL, locations[3]);
    EXPECT_FALSE(music->isPlaying()) << "the theme stops at once";
    EXPECT_FALSE(music->loop);
    EXPECT_EQ(sprite(3), manager->spriteStop);
    EXPECT_TRUE(manager->loading());
    waitForSong();
    ASSERT_FALSE(manager->loading());
    EXPECT_EQ(clipName(), "Song3");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->loop) << "a song plays once";
    // The manager and the source share one clip, so both must let go of it before its samples can
    // be freed.
    EXPECT_EQ(manager->audioClip, music->clip);

    // While a song plays, a press only stops it, whichever unlocked button is used. Song 5 is not
    // started by this press but by the next one, which finds isPlaying false.
    manager->Play(5); // any unlocked button stops the song
    EXPECT_FALSE(manager->isPlaying);
    EXPECT_EQ(manager->audioClip, nullptr) << "the song's samples go before the next is read";
    EXPECT_EQ(clipName(), "MenuTheme");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(sprite(5), manager->spritePlay);

    manager->Play(5);
    waitForSong();
    EXPECT_EQ(clipName(), "Song5");
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Jukebox, AStopWhileTheSongIsOnItsWayKeepsTheTheme) {
    build();
    manager->Play(0);
    // The second press cancels the song while its file is still being fetched. The waits below
    // give a late file time to arrive, and it must not replace the theme.
    manager->Play(0); // before the file has come in
    waitForSong();
    stepFrames(5);
    EXPECT_EQ(clipName(), "MenuTheme");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(manager->isPlaying);
}

TEST_F(Jukebox, AFileThatCannotBeReadIsLoggedAndLeavesTheMenuSilent) {
    store().setInt("Level16", 1);
    build();
    // Capturing starts after build(), so the single warning counted below can only come from the
    // failed song.
    eng::log::Capture capture;
    manager->Play(7);
    waitForSong();
    stepFrames(2);
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("PlaylistManager"), std::string::npos);
    // The press had already stopped the theme, and a failed read does not start it again.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(manager->isPlaying) << "the next press brings the theme back";
    // isPlaying is still true after the failure, so this press counts as a stop and does not try
    // the file again.
    manager->Play(7);
    EXPECT_EQ(clipName(), "MenuTheme");
    EXPECT_TRUE(music->isPlaying());
}

} // namespace
