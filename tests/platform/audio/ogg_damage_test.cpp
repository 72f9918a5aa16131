/*
 * Builds a valid file in memory, changes a few bytes of it, cuts it or appends to it, and decodes
 * the result with the log captured. Offsets come from walking the file's pages, so they follow
 * whatever the encoder writes. The checks then look at the clip and the warnings together: a
 * missing clip, or one kept from a damaged file, must be explained by exactly one warning.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio_test_support.hpp"
#include "dsp/encoder.hpp"
#include "ogg_pages.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/core/log.hpp"

// Damaged Ogg files made from a synthesised clip: whatever the damage, the decoder gives a clip
// or silence, with one warning naming the clip, and never more memory than the file can fill.
namespace {

using ::testing::HasSubstr;

constexpr int kRate = 22050;

// A tone with a little noise, so that a few seconds fill several pages.
std::vector<unsigned char> makeFile(double seconds, std::uint32_t serial = 7) {
    auto tone = audio_test::tone("Tone", 440.0, seconds, kRate);
    // A fixed start value gives the same noise, and so the same file, on every run; the unsigned
    // product wraps by definition.
    std::uint32_t noise = 1;
    for (float& s : tone->pcm) {
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 lie in [0, 1), which becomes noise in [-0.1, 0.1).
        s += static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 0.2f - 0.1f;
    }
    // The title guarantees a first comment, whose length field one of the tests overwrites.
    return synth::encodeOggVorbis({tone->pcm}, kRate, 0.3f, serial, {{"TITLE", "Tone"}});
}

struct Result {
    std::shared_ptr<eng::AudioClip> clip;
    std::vector<std::string> warnings;
};

// The warnings are copied out because the capture ends with this function. The clip is null when
// decoding fails.
Result decode(const std::vector<unsigned char>& file) {
    eng::log::Capture log;
    Result r;
    r.clip = eng::decodeOggVorbis("Damaged", file.data(), file.size());
    r.warnings = log.warnings();
    return r;
}

// Offset of the comment header's vendor length (the packet opens the second page).
std::size_t vendorLengthAt(const std::vector<unsigned char>& file) {
    const auto p = ogg_pages::pages(file).at(1);
    // A Vorbis header packet opens with a type byte and the six letters of "vorbis", which makes 7
    // bytes before the length.
    return p.at + p.header + 7;
}

// Little-endian, as Vorbis stores it. Each byte is widened before shifting so that a high top byte
// cannot land in the sign bit of an int. The caller makes sure that four bytes are there.
std::uint32_t get32(const std::vector<unsigned char>& file, std::size_t at) {
    return static_cast<std::uint32_t>(file[at]) | static_cast<std::uint32_t>(file[at + 1]) << 8 |
           static_cast<std::uint32_t>(file[at + 2]) << 16 |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

TEST(OggDamage, LengthsInTheCommentHeaderThatDoNotFitGiveSilence) {
    const std::vector<unsigned char> good = makeFile(0.3);
    const std::size_t vendor = vendorLengthAt(good);
    // The header runs: vendor length, vendor text, comment count, first comment's length. The
    // count therefore lies 4 bytes plus the text past the vendor length, and the first comment's
    // length 4 bytes after the count.
    const std::size_t count = vendor + 4 + get32(good, vendor);
    struct Case {
        const char* label;
        std::size_t at;
        std::uint32_t value;
    };
    // 0x20000001 entries of 8 bytes are 0x100000008 bytes, which is 8 once cut to 32 bits: a size
    // check done in 32 bits would let it through. 0xFFFFFFFF is -1 when read as signed, and
    // 0x7FFFFFFF is the largest value that stays positive.
    const Case cases[] = {
        {"vendor length -1", vendor, 0xFFFFFFFFu},
        {"vendor length past the packet", vendor, 0x7FFFFFFFu},
        {"count whose pointer list wraps to 8 bytes", count, 0x20000001u},
        {"count past the packet", count, 0x7FFFFFFFu},
        {"first comment length -1", count + 4, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> file = good;
        ogg_pages::put32(file, c.at, c.value);
        const Result r = decode(file);
        EXPECT_EQ(r.clip, nullptr) << c.label;
        ASSERT_EQ(r.warnings.size(), 1u) << c.label;
        EXPECT_THAT(r.warnings[0], HasSubstr("'Damaged' could not be decoded")) << c.label;
    }
}

TEST(OggDamage, EveryBitFlipInTheCommentHeaderIsOneWarningAtMost) {
    const std::vector<unsigned char> good = makeFile(0.2);
    const auto comment = ogg_pages::pages(good).at(1);
    const std::size_t from = comment.at + comment.header;
    // The vendor text is long and alike throughout: its lengths, count and the start suffice.
    const std::size_t to = std::min(comment.end(), from + 64);
    int silent = 0;
    // At most 64 x 8 = 512 files, each with a single flipped bit.
    for (std::size_t byte = from; byte < to; ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<unsigned char> file = good;
            file[byte] = static_cast<unsigned char>(file[byte] ^ (1u << bit));
            const Result r = decode(file);
            ASSERT_LE(r.warnings.size(), 1u) << "byte " << byte - from << " bit " << bit;
            // A flip in plain text may do no harm, so a clip with no warning is fine; silence
            // without a warning is not.
            if (r.clip == nullptr) {
                ++silent;
                ASSERT_EQ(r.warnings.size(), 1u) << "byte " << byte - from << " bit " << bit;
            }
        }
    // Without this the loop would also pass if no flip ever reached a field that matters.
    EXPECT_GT(silent, 0) << "some flips break the header";
}

TEST(OggDamage, ALastPageClaimingFourBillionSamplesReservesWhatTheFileHolds) {
    std::vector<unsigned char> file = makeFile(0.5);
    const auto all = ogg_pages::pages(file);
    // The last page's granule position states the stream's total length. 2^32 mono float samples
    // would take 16 GiB.
    ogg_pages::put64(file, all.back().at + ogg_pages::kGranule, std::uint64_t{1} << 32);
    // A page's checksum covers its header too, so the page is sealed again after the change.
    ogg_pages::seal(file, all.back());

    const Result r = decode(file);
    ASSERT_NE(r.clip, nullptr);
    // Half of the 11025 samples encoded, so the real sound must survive the false claim.
    EXPECT_GT(r.clip->samples, kRate / 4);
    // Capacity is checked rather than size, since it also shows memory that was reserved and never
    // filled.
    EXPECT_LE(r.clip->pcm.capacity(), file.size() * 64) << "no reservation from the claim";
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_THAT(r.warnings[0], HasSubstr("'Damaged' is damaged"));
}

TEST(OggDamage, ACutOrChainedFileKeepsItsSoundWithOneWarning) {
    const std::vector<unsigned char> whole = makeFile(2.0);
    const auto all = ogg_pages::pages(whole);
    // Enough pages that losing the last one still leaves sound after the headers.
    ASSERT_GE(all.size(), 4u);
    const auto first = decode(whole);
    ASSERT_NE(first.clip, nullptr);
    ASSERT_TRUE(first.warnings.empty());

    // A second stream with its own serial number after the first.
    std::vector<unsigned char> chained = whole;
    const std::vector<unsigned char> other = makeFile(0.3, 99);
    chained.insert(chained.end(), other.begin(), other.end());
    struct Case {
        const char* label;
        std::vector<unsigned char> file;
        const char* why;
    };
    // The first cut leaves 30 bytes of the last page. The second ends cleanly between pages, so
    // only the missing end-of-stream page gives it away.
    const Case cases[] = {
        {"cut inside a page",
         {whole.begin(), whole.begin() + static_cast<long>(all.back().at + 30)},
         "cut short"},
        {"cut at a page boundary",
         {whole.begin(), whole.begin() + static_cast<long>(all.back().at)},
         "cut short"},
        {"chained", chained, "more than one stream"},
    };
    for (const Case& c : cases) {
        const Result r = decode(c.file);
        ASSERT_NE(r.clip, nullptr) << c.label;
        EXPECT_GT(r.clip->samples, 0) << c.label;
        // For the chained file this bound also shows that the second stream's 0.3 s is not
        // appended to the first.
        EXPECT_LE(r.clip->samples, first.clip->samples) << c.label;
        ASSERT_EQ(r.warnings.size(), 1u) << c.label;
        EXPECT_THAT(r.warnings[0], HasSubstr("'Damaged' is damaged")) << c.label;
        EXPECT_THAT(r.warnings[0], HasSubstr(c.why)) << c.label;
    }
}

} // namespace
