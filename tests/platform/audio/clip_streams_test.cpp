// A clip handed out after its first second and decoded on behind it: whatever the background
// share, a playing source never reaches the part not yet decoded, the length is the whole
// stream's from the start, and what it plays is the clip decoded at once. It holds only the
// stretch around where it plays, and a part played again (a loop's next lap, a replay, a jump
// back) is decoded again. A clip let go stops its decoding; one that breaks midway plays on,
// silent, with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "audio_test_support.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_streams.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/audio/pcm.hpp"
#include "platform/core/log.hpp"
#include "support/scene_fixture.hpp"

namespace {

constexpr int kRate = 44100;

class ClipStreamsTest : public SceneFixture {
protected:
    // Six seconds of a stereo tone, as a file.
    const std::vector<unsigned char> file =
        audio_test::encodeOgg(audio_test::tone("Track", 330, 6.0, kRate, 2)->pcm, 2, kRate);
    eng::AudioSource& source = makeObject("Music").addComponent<eng::AudioSource>();
    eng::ClipStreams& streams = world.system<eng::ClipStreams>();

    // `bytes` decoded to its first second, then handed to the world's streams.
    std::shared_ptr<eng::AudioClip> streamed(std::vector<unsigned char> bytes) {
        auto decoding = std::make_unique<eng::OggVorbisDecoding>("Track", std::move(bytes));
        decoding->decodeSome(kRate);
        std::shared_ptr<eng::AudioClip> clip = decoding->stream();
        streams.add(std::move(decoding));
        return clip;
    }
    static long long decoded(const eng::AudioClip& clip) { return audio_test::firstGap(clip); }
};

// Whether `clip` holds what `whole` has around `position`: from half the kept stretch behind it
// to the lead ahead, the far side of a loop's seam included.
bool expectHeldAround(const eng::AudioClip& clip, const eng::AudioClip& whole, long long position,
                      bool loop) {
    const auto behind =
        static_cast<long long>(eng::ClipStreams::kBehindSeconds / 2 * clip.frequency);
    const auto lead = static_cast<long long>(eng::ClipStreams::kLeadSeconds * clip.frequency);
    for (long long i = position - behind; i < position + lead; ++i) {
        const long long at = loop ? (i % clip.samples + clip.samples) % clip.samples : i;
        for (int ch = 0; ch < clip.channels; ++ch)
            if (eng::pcm::at(clip, at, ch) != eng::pcm::at(whole, at, ch)) {
                ADD_FAILURE() << "frame " << at << " differs, playing at " << position;
                return false;
            }
    }
    return true;
}

TEST_F(ClipStreamsTest, APlayingClipStaysAheadOfItsSourceAndPlaysAsDecodedAtOnce) {
    const std::shared_ptr<eng::AudioClip> whole =
        eng::decodeOggVorbis("Track", file.data(), file.size());
    struct Case {
        const char* name;
        eng::ClipStreams::Slice slice;
    };
    for (const Case& c :
         {Case{"no background share: only what plays", {0, 0.0}},
          Case{"a fixed share", {4410, 0.0}}, Case{"a share of time", {0, 0.0002}}}) {
        SCOPED_TRACE(c.name);
        streams.setSlice(c.slice);
        const std::shared_ptr<eng::AudioClip> clip = streamed(file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples, whole->samples) << "the length is known before the samples";
        EXPECT_EQ(decoded(*clip), kRate);
        source.clip = clip;
        source.play();
        for (int frame = 0; frame < 600 && source.isPlaying(); ++frame) {
            stepFrames(1);
            if (source.isPlaying()) {
                ASSERT_GE(audio_test::firstGap(*clip, source.timeSamples()),
                          std::min(clip->samples, source.timeSamples() + kRate))
                    << "frame " << frame;
                expectHeldAround(*clip, *whole, source.timeSamples(), false);
            }
        }
        EXPECT_FALSE(source.isPlaying()) << "played to its end";
        source.stop();
    }
}

// A long track, as a level's is: a rising sweep, so that a part read from the wrong place
// differs. Its blocks outnumber the stretch kept.
class LongClipTest : public ClipStreamsTest {
protected:
    static constexpr int kLongRate = 22050;
    static constexpr double kSeconds = 16.0;
    const std::vector<unsigned char> longFile = audio_test::encodeOgg(sweep(), 1, kLongRate);
    const std::shared_ptr<eng::AudioClip> whole =
        eng::decodeOggVorbis("Track", longFile.data(), longFile.size());
    std::shared_ptr<eng::AudioClip> clip = streamed(longFile);

    static std::vector<float> sweep() {
        std::vector<float> pcm(static_cast<std::size_t>(kSeconds * kLongRate));
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            const double t = static_cast<double>(i) / kLongRate;
            pcm[i] = static_cast<float>(0.4 * std::sin(2.0 * 3.14159265 * (200.0 + 40.0 * t) * t));
        }
        return pcm;
    }
    long long at(double seconds) const { return static_cast<long long>(seconds * kLongRate); }
    const std::vector<float>& block(double seconds) const {
        return clip->blocks[static_cast<std::size_t>(at(seconds) >> eng::AudioClip::kBlockShift)];
    }
    // Steps `seconds`, checking each frame that every source playing the clip finds its sound.
    void play(double seconds, std::initializer_list<eng::AudioSource*> sources) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            stepFrames(1);
            for (eng::AudioSource* s : sources) {
                if (s->isPlaying()) {
                    ASSERT_TRUE(expectHeldAround(*clip, *whole, s->timeSamples(), s->loop))
                        << "frame " << frame;
                }
            }
        }
    }
};

TEST_F(LongClipTest, ItHoldsOnlyTheStretchAroundWhereItPlays) {
    ASSERT_NE(clip, nullptr);
    source.clip = clip;
    source.play();
    std::size_t most = 0;
    for (int second = 0; second < 13; ++second) {
        play(1.0, {&source});
        most = std::max(most, audio_test::heldBlocks(*clip));
    }
    // Its start, and the stretch from behind to ahead of the source, each rounded out to blocks.
    const auto blocks = [&](double seconds) {
        return static_cast<std::size_t>(
            std::ceil(seconds * kLongRate / eng::AudioClip::kBlockFrames));
    };
    EXPECT_LE(most, blocks(eng::ClipStreams::kLeadSeconds) +
                        blocks(eng::ClipStreams::kBehindSeconds + eng::ClipStreams::kAheadSeconds) +
                        1);
    EXPECT_TRUE(block(6.0).empty()) << "a part played long ago is let go";
    EXPECT_EQ(block(6.0).capacity(), 0u);
    EXPECT_FALSE(clip->blocks[0].empty()) << "the start stays, to play again at once";
    EXPECT_TRUE(clip->pcm.empty());
    source.stop();
    stepFrames(1);
    EXPECT_EQ(audio_test::heldBlocks(*clip), blocks(eng::ClipStreams::kLeadSeconds))
        << "stopped, it keeps its start alone";
}

// Parts let go are decoded again when played again, the same as the first time.
TEST_F(LongClipTest, APartPlayedAgainIsDecodedAgain) {
    eng::AudioSource& second = makeObject("Second").addComponent<eng::AudioSource>();
    struct Case {
        const char* name;
        bool loop;
        std::function<void()> again;
    };
    const Case cases[] = {
        {"a loop's next lap, past its seam", true, [] {}},
        {"the same source from the start", false, [&] { source.play(); }},
        {"a second source from the start", false,
         [&] {
             second.clip = clip;
             second.play();
         }},
        {"a jump back into a part let go", false, [&] { source.setTimeSamples(at(4.5)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clip = streamed(longFile);
        source.clip = clip;
        source.loop = c.loop;
        source.play();
        play(12.0, {&source});
        ASSERT_TRUE(block(4.5).empty()) << "the part to play again was let go";
        c.again();
        play(c.loop ? 9.0 : 3.5, {&source, &second});
        EXPECT_TRUE(source.isPlaying());
        if (c.loop) {
            EXPECT_LT(source.timeSamples(), at(6.0)) << "into the next lap";
        }
        source.stop();
        second.stop();
        second.clip = nullptr;
    }
}

TEST_F(ClipStreamsTest, AClipLetGoStopsItsDecoding) {
    std::weak_ptr<eng::AudioClip> clip = streamed(file);
    EXPECT_TRUE(clip.expired()) << "the decoding does not hold it";
    EXPECT_TRUE(streams.busy());
    stepFrames(1);
    EXPECT_FALSE(streams.busy());
}

// The file's first pages, then its last: the stream announces its whole length and breaks off
// after some seconds.
std::vector<unsigned char> brokenMidway(const std::vector<unsigned char>& file) {
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i + 4 <= file.size(); ++i)
        if (std::equal(file.begin() + static_cast<std::ptrdiff_t>(i),
                       file.begin() + static_cast<std::ptrdiff_t>(i + 4), "OggS"))
            pages.push_back(i);
    const auto cut = static_cast<std::ptrdiff_t>(pages[pages.size() / 2]);
    std::vector<unsigned char> broken(file.begin(), file.begin() + cut);
    broken.insert(broken.end(), file.begin() + static_cast<std::ptrdiff_t>(pages.back()),
                  file.end());
    return broken;
}

TEST_F(ClipStreamsTest, AStreamThatBreaksMidwayPlaysOnSilentWithOneWarning) {
    const std::shared_ptr<eng::AudioClip> whole =
        eng::decodeOggVorbis("Track", file.data(), file.size());
    eng::log::Capture log;
    const std::shared_ptr<eng::AudioClip> clip = streamed(brokenMidway(file));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples, whole->samples);
    source.clip = clip;
    source.play();
    long long reached = 0; // the end of the sound decoded, as far as the source has come
    for (int frame = 0; frame < 240; ++frame) {
        stepFrames(1);
        const long long gap = audio_test::firstGap(*clip, source.timeSamples());
        if (gap > source.timeSamples())
            reached = std::max(reached, gap);
    }
    EXPECT_FALSE(streams.busy());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("the rest is silent"), std::string::npos) << log.warnings()[0];
    EXPECT_LT(reached, clip->samples);
    EXPECT_EQ(clip->samples, whole->samples) << "its players keep the length they counted on";
    // The music and its clock go on over the silence to the stream's end.
    EXPECT_GT(source.timeSamples(), reached - kRate / 10);
    EXPECT_TRUE(source.isPlaying());
    stepSeconds(2.5);
    EXPECT_FALSE(source.isPlaying()) << "played out at its whole length";
    EXPECT_EQ(log.warnings().size(), 1u);
}

} // namespace
