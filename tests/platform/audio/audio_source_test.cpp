/*
 * Tests how a source keeps time on the clock, using silent clips so that only lengths and rates
 * matter. A test starts playback, steps the world by frames or seconds, and then reads the
 * position, the list of one-shots or the playback serial. Nothing is mixed here: positions move by
 * stepped frames or by explicit jumps.
 */
#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "platform/audio/audio_source.hpp"
#include "support/scene_fixture.hpp"

namespace {

// One source on the headless audio clock, stepped by 60 frames a second.
class AudioClockTest : public SceneFixture {
protected:
    eng::AudioSource& source = makeObject("Speaker").addComponent<eng::AudioSource>();
};

TEST_F(AudioClockTest, PositionFollowsRealTimeEvenAtTimeScaleZero) {
    source.clip = eng::AudioClip::silent("Track", 10.0, 44100);
    source.play();
    world.setTimeScale(0);
    stepSeconds(1.0);
    // Positions count samples at the clip's own rate, so one second is 44100 here.
    EXPECT_EQ(source.timeSamples(), 44100);
    EXPECT_EQ(source.frequency(), 44100);
    EXPECT_DOUBLE_EQ(source.time(), 1.0);
}

TEST_F(AudioClockTest, EndOfClipStopsOrWraps) {
    struct Case {
        bool loop;
        bool playing;
        long long position;
    };
    // 1.5 s at 48000 Hz is 72000 samples, 24000 past the end: the looping source wraps to 24000,
    // while the other stops and reports 0, not 48000.
    for (const Case c : {Case{false, false, 0}, Case{true, true, 24000}}) {
        source.clip = eng::AudioClip::silent("Short", 1.0, 48000);
        source.loop = c.loop;
        source.play();
        stepSeconds(1.5);
        EXPECT_EQ(source.isPlaying(), c.playing) << c.loop;
        EXPECT_EQ(source.timeSamples(), c.position) << c.loop;
    }
}

TEST_F(AudioClockTest, OneShotsOverlapAndEndOnTheirOwn) {
    source.clip = eng::AudioClip::silent("Music", 60.0);
    source.play();
    const auto click = eng::AudioClip::silent("Click", 0.5);
    const auto longer = eng::AudioClip::silent("Chime", 1.0);
    source.playOneShot(click);
    // Six frames put the first click 0.1 s ahead of the second.
    stepFrames(6);
    source.playOneShot(click);
    source.playOneShot(longer, 0.5f);
    ASSERT_EQ(source.oneShots().size(), 3u);
    EXPECT_NE(source.oneShots()[0].id, source.oneShots()[1].id);
    EXPECT_GT(source.oneShots()[0].position, source.oneShots()[1].position);

    // By now the first click has run 31 frames (0.517 s), but the second click and the chime only
    // 25 (0.417 s), so two remain.
    stepFrames(25); // the first click has played its 0.5 s
    EXPECT_EQ(source.oneShots().size(), 2u);
    stepSeconds(1.0);
    EXPECT_TRUE(source.oneShots().empty());
    EXPECT_TRUE(source.isPlaying()) << "the source's own clip goes on";

    source.playOneShot(nullptr);
    EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioClockTest, OneShotsAtAnyRateDoNotDrift) {
    // 22050 / 60 is 367.5 samples a frame: dropping the half would leave 30 samples behind.
    source.playOneShot(eng::AudioClip::silent("Half", 1.0, 22050));
    stepFrames(59);
    ASSERT_EQ(source.oneShots().size(), 1u);
    EXPECT_EQ(source.oneShots()[0].position, 21682);
    // 59 x 367.5 is 21682.5, reported as 21682; the 60th frame reaches exactly 22050, the clip's
    // length, and ends it.
    stepFrames(1);
    EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioClockTest, SerialChangesWhenThePositionJumps) {
    source.clip = eng::AudioClip::silent("Track", 10.0);
    std::uint32_t serial = source.playbackSerial();
    // Remembers the serial it has just seen, so each call reports only changes since the previous
    // call.
    const auto jumped = [&] {
        const bool changed = source.playbackSerial() != serial;
        serial = source.playbackSerial();
        return changed;
    };
    source.play();
    EXPECT_TRUE(jumped());
    stepFrames(10);
    EXPECT_FALSE(jumped()) << "playing on is no jump";
    source.setTimeSamples(1000);
    EXPECT_TRUE(jumped());
    source.pause();
    source.unPause();
    EXPECT_TRUE(jumped());
    source.stop();
    EXPECT_TRUE(jumped());
}

TEST_F(AudioClockTest, ADisabledSourceFallsSilentAndCannotStart) {
    source.clip = eng::AudioClip::silent("Track", 10.0);
    source.play();
    source.playOneShot(eng::AudioClip::silent("Click", 0.5));
    // Deactivating must clear both kinds of playback, and the later calls must not bring either
    // back.
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.oneShots().empty());
    source.play();
    source.playOneShot(eng::AudioClip::silent("Click", 0.5));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.oneShots().empty());
    EXPECT_TRUE(world.system<eng::AudioClock>().sources().empty());
}

} // namespace
