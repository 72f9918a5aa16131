// A level's own track is the level's: decoded by its load through the "Loader", freed when the
// level is left, decoded again by its next load. The tracks every level plays (the boss music,
// the victory track), the menu theme and the sound effects stay for the run, and a jukebox song
// is let go once the level's run starts. A level without a boss leaves the boss music alone. A
// level starts on its track's first seconds; the rest is decoded as it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_controller.hpp"
#include "content/audio_assets.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/scene_loading.hpp"
#include "flow/singleton.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_test_support.hpp"
#include "platform/audio/clip_streams.hpp"
#include "platform/audio/pcm.hpp"
#include "platform/ui/widgets.hpp"

namespace {

using Clip = std::weak_ptr<const eng::AudioClip>;

class LevelTrackLife : public FlowFixture {
protected:
    LevelTrackLife() { content::clearClipCache(); }
    ~LevelTrackLife() override { content::clearClipCache(); }

    // Through the "Loader", as the menu launches a level; false if it never came.
    bool enter(const char* level) {
        LoadingData::m_LoadData(world) = level;
        eng::scenes(world).load("Loader");
        frames(1); // the scene before is gone
        for (int i = 0; i < 2000 && eng::scenes(world).activeScene() != level; ++i)
            frames(1);
        return eng::scenes(world).activeScene() == level;
    }
    // The level's own track, the boss music and the victory track, as the level holds them.
    std::vector<Clip> tracks() {
        const audioController& music = on<audioController>("AudioManager");
        return {on<eng::AudioSource>("AudioManager").clip, music.bossMusic,
                on<levelEnd>("Level End").newTrack};
    }
};

// Index 0 of tracks() is the level's own; the others every level plays. Level08 is a finale,
// whose boss plays the boss music.
constexpr const char* kTrackNames[] = {"Level08", "Boss", "Victory"};

TEST_F(LevelTrackLife, LeavingALevelFreesItsOwnTrackAndKeepsTheSharedOnesTheThemeAndTheEffects) {
    const Clip theme = content::clip("MenuTheme"); // kept by the cache alone from here on
    ASSERT_TRUE(enter("Level08"));
    const std::vector<Clip> played = tracks();
    for (std::size_t i = 0; i < played.size(); ++i) {
        const eng::ClipRef clip = played[i].lock();
        ASSERT_NE(clip, nullptr) << kTrackNames[i];
        EXPECT_EQ(clip->name, kTrackNames[i]);
        EXPECT_TRUE(clip->hasPcm()) << kTrackNames[i] << " was decoded by the load";
        EXPECT_EQ(content::track(kTrackNames[i]), clip) << "the cache gives what the level plays";
    }
    const Clip laser = content::clip("Laser");

    load("MainMenu");
    frames(2);
    EXPECT_TRUE(played[0].expired()) << "the level's own track outlived it";
    EXPECT_FALSE(content::clipIsCached("Level08"));
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_FALSE(played[i].expired()) << kTrackNames[i] << ", which every level plays";
    EXPECT_FALSE(theme.expired());
    EXPECT_FALSE(laser.expired());
    for (const char* shared : {"MenuTheme", "Boss", "Victory", "Laser", "Explosion", "Death"})
        EXPECT_TRUE(content::clipIsCached(shared)) << shared;
}

TEST_F(LevelTrackLife, ALevelWithoutABossNeitherLoadsNorHoldsTheBossMusic) {
    ASSERT_TRUE(enter("Level01"));
    const std::vector<Clip> played = tracks();
    EXPECT_FALSE(played[0].expired()) << "its own track";
    EXPECT_TRUE(played[1].expired()) << "the boss music";
    EXPECT_FALSE(played[2].expired()) << "the victory track";
    EXPECT_FALSE(content::clipIsCached("Boss"));
}

TEST_F(LevelTrackLife, ARetryThroughTheLoaderDecodesItsOwnTrackAgainAndOnlyThat) {
    ASSERT_TRUE(enter("Level01"));
    const std::vector<Clip> first = tracks();
    const double length = first[0].lock()->length();
    ASSERT_TRUE(enter("Level01"));
    const std::vector<Clip> second = tracks();
    EXPECT_TRUE(first[0].expired());
    ASSERT_FALSE(second[0].expired());
    EXPECT_TRUE(second[0].lock()->hasPcm());
    EXPECT_EQ(second[0].lock()->length(), length);
    EXPECT_EQ(second[2].lock(), first[2].lock()) << "the victory track was decoded again";
}

// The level is up before its track is whole: the track has its whole length, the run starts on
// it and the rest is decoded while it plays, never behind the music.
TEST_F(LevelTrackLife, ALevelStartsBeforeItsTrackIsWholeAndItsMusicNeverOutrunsTheDecode) {
    const eng::ClipRef whole = content::clip("Level01");
    content::clearClipCache();
    ASSERT_TRUE(enter("Level01"));
    const eng::ClipRef track = tracks()[0].lock();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->samples, whole->samples);
    EXPECT_LT(audio_test::firstGap(*track), whole->samples / 4)
        << "the level waited for more than its first seconds";
    frames(2); // the level's objects started
    world.find("Canvas/ReadyPanel/ReadyButton")->getComponent<eng::Button>()->click();
    const eng::AudioSource& music = on<eng::AudioSource>("AudioManager");
    long long heard = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const long long at = music.timeSamples();
        heard = std::max(heard, at);
        const long long ahead = std::min(track->samples, at + track->frequency);
        ASSERT_GE(audio_test::firstGap(*track, at), ahead) << "frame " << i;
        for (long long f = at; f < ahead; f += 97)
            ASSERT_EQ(eng::pcm::at(*track, f, 0), eng::pcm::at(*whole, f, 0)) << "frame " << i;
    }
    EXPECT_GT(heard, 4 * track->frequency) << "the music played on past the first seconds";
    EXPECT_LT(audio_test::heldBlocks(*track), track->blocks.size() / 2)
        << "it holds the stretch around the music, not the whole track";
}

TEST_F(LevelTrackLife, AJukeboxSongPlaysUntilTheRunStartsThenGoes) {
    content::clip("MenuTheme");
    load("MainMenu");
    frames(2);
    auto* music = Singleton::instance(world)->getComponent<eng::AudioSource>();
    Clip song;
    {
        const eng::ClipRef chosen = eng::AudioClip::silent("Song3", 30.0);
        song = chosen;
        music->clip = chosen;
        music->loop = false;
        music->play();
    }
    ASSERT_TRUE(enter("Level01"));
    EXPECT_FALSE(song.expired()) << "heard up to the ready panel";
    EXPECT_TRUE(music->isPlaying());
    world.find("Canvas/ReadyPanel/ReadyButton")->getComponent<eng::Button>()->click();
    frames(1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(song.expired());
    EXPECT_TRUE(content::clipIsCached("MenuTheme"));
}

} // namespace
