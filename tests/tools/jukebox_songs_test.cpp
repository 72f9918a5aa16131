// The ten jukebox songs the synthesiser makes: whole pieces of a minute and a half to three,
// in stereo, that build from a quiet start and end in silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio_check.hpp"
#include "content/audio_assets.hpp"
#include "platform/core/log.hpp"

namespace {

class JukeboxSong : public ::testing::TestWithParam<int> {};

TEST_P(JukeboxSong, IsAStereoPieceThatBuildsAndEndsInSilence) {
    const std::string name = "Song" + std::to_string(GetParam());
    eng::log::Capture capture;
    const eng::ClipRef c = content::clip(name);
    ASSERT_TRUE(capture.warnings().empty()) << name;
    ASSERT_FALSE(c->pcm.empty()) << name;
    EXPECT_EQ(c->channels, 2);
    EXPECT_GE(c->length(), 90.0) << name;
    EXPECT_LE(c->length(), 180.0) << name;
    float peak = 0.0f;
    for (float v : c->pcm)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 1.0f) << name << " clips";
    const double whole = audio_check::rms(*c, 0, c->samples);
    EXPECT_GT(whole, 0.05) << name;
    // The intro's first eight seconds are quieter than the song's loudest eight.
    const double intro = audio_check::rmsSeconds(*c, 0.0, 8.0);
    double loudest = 0.0;
    for (double t = 0.0; t + 8.0 < c->length(); t += 4.0)
        loudest = std::max(loudest, audio_check::rmsSeconds(*c, t, t + 8.0));
    EXPECT_LT(intro, 0.8 * loudest) << name;
    EXPECT_LT(audio_check::rms(*c, c->samples - 441, c->samples), 0.01) << name;
}

INSTANTIATE_TEST_SUITE_P(Songs, JukeboxSong, ::testing::Range(0, 10));

} // namespace
