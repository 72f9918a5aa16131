/*
 * Drives a mixer renderer by hand against the world's sources. Two things advance separately:
 * mix() moves the renderer's own read cursors, and stepping the world moves the clock's positions,
 * so a test can make them agree, drift or jump. Clips hold constant levels where gain is checked
 * and ramps where the read position is, so a mixed value tells directly what was applied or where
 * it was read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "audio_test_support.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/mixer_renderer.hpp"
#include "support/scene_fixture.hpp"

namespace {

using ::testing::Each;
using ::testing::FloatNear;

class MixerRendererTest : public SceneFixture {
protected:
    // An empty group plays on the master. The caller starts the source, and the reference is good
    // only until its object is destroyed.
    eng::AudioSource& addSource(eng::ClipRef clip, std::string group = "") {
        auto& s = makeObject("Speaker").addComponent<eng::AudioSource>();
        s.clip = std::move(clip);
        s.outputGroup = std::move(group);
        return s;
    }
    // The next `frames` stereo frames of the world's sources.
    std::vector<float> mix(std::size_t frames) {
        // Two floats per frame, left then right. The -9 fill exposes samples the renderer leaves
        // unwritten or merely adds to.
        std::vector<float> out(frames * 2, -9.0f);
        renderer.mix(world.system<eng::AudioClock>().sources(), &mixer, out);
        return out;
    }
    static std::vector<float> left(const std::vector<float>& stereo) {
        std::vector<float> l;
        for (std::size_t i = 0; i < stereo.size(); i += 2)
            l.push_back(stereo[i]);
        return l;
    }

    eng::AudioMixer& mixer = world.system<eng::AudioMixer>();
    // Keeps its voices and cursors from one mix to the next, so consecutive mixes in a test form
    // one stream.
    eng::MixerRenderer renderer{48000};
};

TEST_F(MixerRendererTest, GainIsVolumeTimesGroupAndMonoFeedsBothSides) {
    struct Case {
        const char* what;
        float volume;
        const char* group;
        float musicDb;
        float effectsDb;
        bool mute;
        float expected;
    };
    // -20 dB is a factor of 0.1, so the 0.5 level becomes 0.05, and minus infinity dB is a factor
    // of 0. The half volume case also lowers the effects, to show that another group's level does
    // not reach the music.
    const Case cases[] = {
        {"unity", 1.0f, "", 0.0f, 0.0f, false, 0.5f},
        {"half volume", 0.5f, "Music", 0.0f, -20.0f, false, 0.25f},
        {"effects -20 dB", 1.0f, "Effects", 0.0f, -20.0f, false, 0.05f},
        {"master ignores groups", 1.0f, "", -20.0f, -20.0f, false, 0.5f},
        {"volume over 1 is 1", 1.7f, "", 0.0f, 0.0f, false, 0.5f},
        {"muted", 1.0f, "", 0.0f, 0.0f, true, 0.0f},
        {"slider at 0", 1.0f, "Music", -std::numeric_limits<float>::infinity(), 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        auto& s = addSource(audio_test::level("Half", {0.5f}, 48000), c.group);
        s.volume = c.volume;
        s.mute = c.mute;
        // The first parameter sets the Music group and the second the Effects group. Both are
        // written in each case because the mixer is shared by all of them.
        mixer.setFloat("VolumeParameter", c.musicDb);
        mixer.setFloat("SoundVolume", c.effectsDb);
        s.play();
        EXPECT_THAT(mix(64), Each(FloatNear(c.expected, 1e-6f))) << c.what;
        // A source left over from this case would add its level to the next mix, so it is
        // destroyed and a frame stepped before going on.
        world.destroy(s.gameObject());
        stepFrames(1);
    }
}

TEST_F(MixerRendererTest, StereoClipsKeepTheirSidesAndSourcesAdd) {
    addSource(audio_test::level("Wide", {0.25f, -0.5f}, 4800)).play();
    addSource(audio_test::level("Mono", {0.125f}, 4800)).play();
    // Left is 0.25 + 0.125 and right is -0.5 + 0.125: the mono clip adds to both sides at full
    // level.
    const std::vector<float> out = mix(32);
    for (std::size_t i = 0; i < out.size(); i += 2) {
        EXPECT_FLOAT_EQ(out[i], 0.375f);
        EXPECT_FLOAT_EQ(out[i + 1], -0.375f);
    }
}

TEST_F(MixerRendererTest, ClipsOfOtherRatesAreResampled) {
    // 24 kHz at 48 kHz: every clip sample is heard twice as long, halfway points between.
    addSource(audio_test::ramp("Slow", 1000, 24000, 1.0f)).play();
    // The cursor moves 24000 / 48000 = 0.5 clip samples per output frame, and the ramp makes the
    // interpolated halves visible.
    const std::vector<float> l = left(mix(8));
    EXPECT_THAT(l, ::testing::ElementsAre(0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f));
    // 96 kHz at 48 kHz: every other sample.
    world.destroy(*world.find("Speaker"));
    stepFrames(1);
    addSource(audio_test::ramp("Fast", 1000, 96000, 1.0f)).play();
    EXPECT_THAT(left(mix(4)), ::testing::ElementsAre(0.0f, 2.0f, 4.0f, 6.0f));
}

TEST_F(MixerRendererTest, TheStreamIsSeamlessAcrossCallsAndFrames) {
    auto& s = addSource(audio_test::ramp("Ramp", 48000, 48000, 1.0f));
    s.play();
    // Frames of the clock and mixes of other sizes: the cursor runs on unbroken.
    std::vector<float> heard;
    // Mixes of 700 and 900 average the 800 samples of a clock frame. The cursor is at most 100
    // samples behind when a mix begins, which must not cause a resync.
    for (int frame = 0; frame < 10; ++frame) {
        const auto part = left(mix(frame % 2 == 0 ? 700 : 900));
        heard.insert(heard.end(), part.begin(), part.end());
        stepFrames(1);
    }
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_FLOAT_EQ(heard[i], static_cast<float>(i)) << i;
    EXPECT_NEAR(static_cast<double>(s.timeSamples()), static_cast<double>(heard.size()), 1000.0);
}

TEST_F(MixerRendererTest, AJumpOfTheSourceIsFollowedAtOnce) {
    auto& s = addSource(audio_test::ramp("Ramp", 48000, 48000, 1.0f));
    s.play();
    mix(4800); // 100 ms ahead of the clock
    // Each jump, and the clip sample the very next mixed frame must hold.
    struct Case {
        const char* what;
        std::function<void()> jump;
        std::function<float()> expected;
    };
    // The clock is not stepped in this test, so before each jump the cursor is over 1000 samples
    // ahead of it. A cursor that ignored the jump would give a clearly different value. The new
    // clip case expects the clock's position, not the cursor's lead.
    const Case cases[] = {
        {"restart", [&] { s.play(); }, [] { return 0.0f; }},
        {"seek", [&] { s.setTimeSamples(30000); }, [] { return 30000.0f; }},
        {"new clip", [&] { s.clip = audio_test::ramp("Down", 48000, 48000, -1.0f); },
         [&] { return -static_cast<float>(s.timeSamples()); }},
    };
    for (const Case& c : cases) {
        mix(1000);
        c.jump();
        EXPECT_FLOAT_EQ(mix(1)[0], c.expected()) << c.what;
    }
}

TEST_F(MixerRendererTest, DriftBeyondTheToleranceResyncsToTheClock) {
    auto& s = addSource(audio_test::ramp("Ramp", 96000, 48000, 1.0f));
    s.play();
    mix(100);
    // The clock moves 24000 samples while the cursor stays at 100, a gap of 23900.
    stepSeconds(0.5); // the clock ran on while nothing was mixed (a stalled device)
    const long long clock = s.timeSamples();
    EXPECT_FLOAT_EQ(mix(1)[0], static_cast<float>(clock));
    // A lead within the tolerance is kept: no jump back.
    mix(4799);
    // One frame plus 4799 leaves the cursor 4800 samples (100 ms) ahead of the clock, and that
    // lead still counts as within the tolerance.
    EXPECT_FLOAT_EQ(mix(1)[0], static_cast<float>(clock + 4800));
}

TEST_F(MixerRendererTest, EndsLoopsStopsAndRemovals) {
    auto& once = addSource(audio_test::ramp("Once", 10, 48000, 1.0f));
    once.play();
    // The clock has not moved, so the renderer itself must notice the end of the clip and fill the
    // rest with silence.
    EXPECT_THAT(left(mix(12)), ::testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0));
    once.loop = true;
    // Playing again brings the cursor back to 0; the loop then wraps from 9 to 0 within a single
    // mix.
    once.play();
    EXPECT_THAT(left(mix(12)), ::testing::ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1));

    once.stop();
    EXPECT_THAT(mix(8), Each(0.0f));
    // Voices are dropped during a mix, so the count is read after one.
    EXPECT_EQ(renderer.voiceCount(), 0u);

    once.play();
    mix(4);
    world.destroy(once.gameObject());
    stepFrames(1);
    EXPECT_THAT(mix(8), Each(0.0f));
    EXPECT_EQ(renderer.voiceCount(), 0u);
}

TEST_F(MixerRendererTest, OneShotsOverlapOverTheSourceClip) {
    auto& s = addSource(audio_test::level("Bed", {0.1f}, 48000));
    s.play();
    const auto click = audio_test::level("Click", {0.2f}, 100);
    s.volume = 0.5f;
    s.playOneShot(click);
    mix(50);
    s.playOneShot(click, 0.5f); // the first is halfway through
    const std::vector<float> l = left(mix(100));
    // The source's volume scales its one-shots as well: 0.5 x (0.1 + 0.2 + 0.5 x 0.2) is 0.2.
    EXPECT_FLOAT_EQ(l[0], 0.5f * (0.1f + 0.2f + 0.1f));
    EXPECT_FLOAT_EQ(l[60], 0.5f * (0.1f + 0.1f)) << "the first click has ended";
    // The bed and both clicks: no frame has been stepped, and a one-shot that has played out still
    // holds its voice.
    EXPECT_EQ(renderer.voiceCount(), 3u);
}

TEST_F(MixerRendererTest, SixteenBitOutputClipsAtFullScale) {
    addSource(audio_test::level("Loud", {0.75f, -0.75f}, 4800)).play();
    addSource(audio_test::level("Loud", {0.75f, 0.25f}, 4800)).play();
    // Sixteen values are eight stereo frames; the element type selects the 16-bit mix.
    std::vector<std::int16_t> out(16);
    renderer.mix(world.system<eng::AudioClock>().sources(), &mixer, out);
    // Left adds up to 1.5 and is held at the maximum instead of wrapping to a negative value;
    // right is -0.5.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -16384);
}

} // namespace
