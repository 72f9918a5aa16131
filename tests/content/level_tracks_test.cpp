// A level's tracks are the level's: decoded by its load through the "Loader", freed when the
// level is left, decoded again by its next load; the menu theme and the sound effects stay for
// the run, and a jukebox song is let go once the level's run starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_controller.hpp"
#include "content/audio_assets.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/scene_loading.hpp"
#include "flow/singleton.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/widgets.hpp"

namespace {

using Clip = std::weak_ptr<const eng::AudioClip>;

class LevelTrackLife : public FlowFixture {
protected:
    LevelTrackLife() { content::clearClipCache(); }
    ~LevelTrackLife() override { content::clearClipCache(); }

    // Through the "Loader", as the menu launches a level; false if it never came.
    bool enter(const char* level) {
        LoadingData::m_LoadData = level;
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

TEST_F(LevelTrackLife, LeavingALevelFreesItsTracksAndKeepsTheThemeAndTheEffects) {
    const Clip theme = content::clip("MenuTheme"); // kept by the cache alone from here on
    ASSERT_TRUE(enter("Level01"));
    const std::vector<Clip> played = tracks();
    const char* names[] = {"Level01", "Boss", "Victory"};
    for (std::size_t i = 0; i < played.size(); ++i) {
        const eng::ClipRef clip = played[i].lock();
        ASSERT_NE(clip, nullptr) << names[i];
        EXPECT_EQ(clip->name, names[i]);
        EXPECT_FALSE(clip->pcm.empty()) << names[i] << " was decoded by the load";
        EXPECT_EQ(content::track(names[i]), clip) << "the cache gives what the level plays";
    }
    const Clip laser = content::clip("Laser");
    ASSERT_FALSE(laser.expired());

    load("MainMenu");
    frames(2);
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_TRUE(played[i].expired()) << names[i] << " outlived its level";
        EXPECT_FALSE(content::clipIsCached(names[i])) << names[i];
    }
    EXPECT_FALSE(theme.expired());
    EXPECT_FALSE(laser.expired());
    for (const char* shared : {"MenuTheme", "Laser", "Explosion", "Death", "StonePickup"})
        EXPECT_TRUE(content::clipIsCached(shared)) << shared;
}

TEST_F(LevelTrackLife, ARetryThroughTheLoaderDecodesThemAgain) {
    ASSERT_TRUE(enter("Level01"));
    const std::vector<Clip> first = tracks();
    const double length = first[0].lock()->length();
    ASSERT_TRUE(enter("Level01"));
    const std::vector<Clip> second = tracks();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i].expired()) << i;
        ASSERT_FALSE(second[i].expired()) << i;
        EXPECT_FALSE(second[i].lock()->pcm.empty()) << i;
    }
    EXPECT_EQ(second[0].lock()->length(), length);
}

TEST_F(LevelTrackLife, AJukeboxSongPlaysUntilTheRunStartsThenGoes) {
    content::clip("MenuTheme");
    load("MainMenu");
    frames(2);
    auto* music = Singleton::instance()->getComponent<eng::AudioSource>();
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
