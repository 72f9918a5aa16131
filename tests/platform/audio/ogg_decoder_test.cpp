/*
 * Encodes generated tones in memory, decodes them again and compares the clip with its source.
 * Since the codec is lossy, the sound is judged by the peak of its spectrum, while rate, channels
 * and length must match exactly. The other tests decode in pieces, from unusable data and from a
 * cut file, and check what is returned together with the warnings logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "audio_test_support.hpp"
#include "platform/audio/magnitude_spectrum.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/core/log.hpp"

namespace {

// The label becomes part of the test's name, so it may hold only letters, digits and underscores.
struct RoundTrip {
    const char* label;
    int rate;
    int channels;
    double seconds;
};

class OggRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(OggRoundTrip, KeepsRateChannelsLengthAndTone) {
    const RoundTrip& c = GetParam();
    // 1.5 kHz on the left, 3 kHz on the right.
    const auto source = audio_test::tone("Tone", 1500.0, c.seconds, c.rate, c.channels, 0.5f);
    const std::vector<unsigned char> file = audio_test::encodeOgg(source->pcm, c.channels, c.rate);
    ASSERT_FALSE(file.empty());

    eng::log::Capture log;
    const auto clip = eng::decodeOggVorbis("Tone", file.data(), file.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_EQ(clip->name, "Tone");
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->samples, source->samples) << "the encoder keeps the exact length";
    // The samples are interleaved, so the buffer holds one value per channel for each sample.
    ASSERT_EQ(clip->pcm.size(), static_cast<std::size_t>(clip->samples * c.channels));

    // Lossy, but the tone and its level survive: compare spectra of the middle of the clip.
    constexpr std::size_t kN = 2048;
    for (int ch = 0; ch < c.channels; ++ch) {
        std::vector<float> frame(kN);
        // The shortest clip is 0.4 s at 48 kHz, 19200 samples: the block from 9600 to 11648 fits,
        // away from the fades at either end.
        const auto mid = static_cast<std::size_t>(clip->samples / 2);
        for (std::size_t i = 0; i < kN; ++i)
            frame[i] = clip->pcm[(mid + i) * static_cast<std::size_t>(c.channels) +
                                 static_cast<std::size_t>(ch)];
        std::array<float, kN / 2> bins{};
        eng::magnitudeSpectrum(frame, bins);
        const auto peak = std::max_element(bins.begin(), bins.end()) - bins.begin();
        // At 48 kHz the tones fall on bins 64 and 128 exactly. At 44.1 kHz 1500 Hz is bin 69.66,
        // so the peak may be up to one bin off and read a little low.
        const double expectedBin = 1500.0 * (ch + 1) * kN / c.rate;
        EXPECT_NEAR(static_cast<double>(peak), expectedBin, 1.0) << "channel " << ch;
        EXPECT_NEAR(bins[static_cast<std::size_t>(peak)], 0.5f, 0.1f) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, OggRoundTrip,
                         ::testing::Values(RoundTrip{"Mono44k", 44100, 1, 0.5},
                                           RoundTrip{"Stereo48k", 48000, 2, 0.4},
                                           RoundTrip{"Mono22k", 22050, 1, 1.0}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(OggDecoder, PieceByPieceGivesTheSameClipAsAllAtOnce) {
    const auto source = audio_test::tone("Tone", 660.0, 1.0, 44100, 2, 0.4f);
    const std::vector<unsigned char> file = audio_test::encodeOgg(source->pcm, 2, 44100);
    const auto whole = eng::decodeOggVorbis("Tone", file.data(), file.size());
    ASSERT_NE(whole, nullptr);

    // Started after the whole-file decode, so it sees only warnings from the decoding in pieces.
    eng::log::Capture log;
    eng::OggVorbisDecoding pieces("Tone", file);
    std::vector<float> progress;
    // Returns true once the file is finished. Four calls bring 40000 samples and the fifth the
    // last 4100, so four progress values are recorded.
    while (!pieces.decodeSome(10000))
        progress.push_back(pieces.progress());
    ASSERT_EQ(progress.size(), 4u) << "44100 samples, 10000 a call";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_NEAR(progress[0], 10000.0f / 44100.0f, 1e-4f);
    EXPECT_EQ(pieces.progress(), 1.0f);
    const auto clip = pieces.take();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples, whole->samples);
    // Exact equality is right even for a lossy format: where a call stops must not affect the
    // decoded values.
    EXPECT_EQ(clip->pcm, whole->pcm);
    EXPECT_EQ(pieces.take(), nullptr) << "handed over once";
    EXPECT_TRUE(log.warnings().empty());
}

TEST(OggDecoder, BadDataGivesNullAndAWarningNamingTheClip) {
    const auto good = audio_test::encodeOgg(audio_test::tone("T", 440, 0.3, 44100)->pcm, 1, 44100);
    std::vector<unsigned char> garbage(4000);
    // Neighbouring bytes differ by 37 (modulo 256) but 'O' and 'g' by 24, so the page mark "OggS"
    // never occurs, and the data is the same on every run.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 37 + 11);
    std::vector<unsigned char> wrongMagic = good;
    wrongMagic[0] = 'X';
    // The first page, with its 30-byte identification packet, takes 58 bytes, so 40 end inside the
    // first header.
    const std::vector<unsigned char> headerCut(good.begin(), good.begin() + 40);

    struct Case {
        const char* name;
        const unsigned char* data;
        std::size_t size;
    };
    // The first two cases separate the conditions: no data with a size, and good data with size 0.
    const Case cases[] = {{"Null", nullptr, 100},
                          {"Empty", good.data(), 0},
                          {"Garbage", garbage.data(), garbage.size()},
                          {"WrongMagic", wrongMagic.data(), wrongMagic.size()},
                          {"HeaderCut", headerCut.data(), headerCut.size()}};
    for (const Case& c : cases) {
        // A new capture for each case, so that the count starts from zero.
        eng::log::Capture log;
        EXPECT_EQ(eng::decodeOggVorbis(c.name, c.data, c.size), nullptr) << c.name;
        ASSERT_EQ(log.warnings().size(), 1u) << c.name;
        EXPECT_NE(log.warnings()[0].find(std::string("'") + c.name + "'"), std::string::npos)
            << log.warnings()[0];
    }
}

TEST(OggDecoder, AFileCutShortKeepsWhatItHolds) {
    const auto source = audio_test::tone("Long", 440, 2.0, 44100);
    const auto file = audio_test::encodeOgg(source->pcm, 1, 44100);
    // The headers (codebooks) take the first half of so simple a file; cut into the sound.
    const std::vector<unsigned char> cut(
        file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 4 / 5));
    eng::log::Capture log;
    const auto clip = eng::decodeOggVorbis("Long", cut.data(), cut.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->samples, 0);
    // Only the sound before the cut is returned; the lost end is not padded to the original
    // length.
    EXPECT_LT(clip->samples, source->samples);
    // One channel, so values and samples are equal in number.
    EXPECT_EQ(clip->pcm.size(), static_cast<std::size_t>(clip->samples));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings()[0], ::testing::HasSubstr("'Long' is damaged"));
}

} // namespace
