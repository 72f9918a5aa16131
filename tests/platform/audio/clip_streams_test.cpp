// A clip handed out after its first second and decoded on behind it: whatever the background
// share, a playing source never reaches the part not yet decoded, the length is the whole
// stream's from the start, and the end result is the clip decoded at once. A clip let go stops
// its decoding; one that breaks midway plays on, silent, with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "audio_test_support.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_streams.hpp"
#include "platform/audio/ogg_decoder.hpp"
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
    static long long decoded(const eng::AudioClip& clip) {
        return static_cast<long long>(clip.pcm.size()) / clip.channels;
    }
};

TEST_F(ClipStreamsTest, APlayingClipStaysAheadOfItsSourceAndEndsAsDecodedAtOnce) {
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
        for (int frame = 0; frame < 600 && streams.busy(); ++frame) {
            stepFrames(1);
            if (source.isPlaying()) {
                ASSERT_GE(decoded(*clip), std::min(clip->samples, source.timeSamples() + kRate))
                    << "frame " << frame;
            }
        }
        EXPECT_FALSE(streams.busy());
        EXPECT_EQ(clip->samples, whole->samples);
        EXPECT_EQ(clip->pcm, whole->pcm);
        source.stop();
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
    stepSeconds(4.0);
    EXPECT_FALSE(streams.busy());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("the rest is silent"), std::string::npos) << log.warnings()[0];
    EXPECT_LT(decoded(*clip), clip->samples);
    EXPECT_EQ(clip->samples, whole->samples) << "its players keep the length they counted on";
    // The music and its clock go on over the silence to the stream's end.
    EXPECT_GT(source.timeSamples(), decoded(*clip) - kRate / 10);
    EXPECT_TRUE(source.isPlaying());
    stepSeconds(2.5);
    EXPECT_FALSE(source.isPlaying()) << "played out at its whole length";
    EXPECT_EQ(log.warnings().size(), 1u);
}

} // namespace
