// The music and sounds the synthesiser generated into the build tree, as the game decodes them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "audio_check.hpp"
#include "content/audio_assets.hpp"
#include "platform/core/log.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using audio_check::rmsSeconds;

// The limits for one generated file. Lengths are in seconds and both ends of a range are allowed,
// since the checks use >= and <=.
struct Expected {
    const char* name;
    int channels;
    double minSeconds;
    double maxSeconds;
    double minRms; // whole-file RMS bounds: audible, not crushed
    double maxRms;
};

const Expected kSounds[] = {
    {"MenuTheme", 2, 60.0, 90.0, 0.05, 0.3},
    {"Level01", 2, 135.0, 145.0, 0.05, 0.3},
    {"Boss", 2, 55.0, 65.0, 0.05, 0.3},
    {"Victory", 2, 8.0, 12.0, 0.05, 0.3},
    {"Death", 2, 2.5, 3.5, 0.03, 0.3},
    {"EnemyHit1", 1, 0.05, 0.6, 0.02, 0.35},
    {"EnemyHit2", 1, 0.05, 0.6, 0.02, 0.35},
    {"EnemyHit3", 1, 0.05, 0.6, 0.02, 0.35},
    {"ShipHit", 1, 0.1, 0.8, 0.02, 0.35},
    {"StonePickup", 1, 0.2, 1.2, 0.02, 0.35},
    {"Click1", 1, 0.02, 0.3, 0.02, 0.35},
    {"Click2", 1, 0.02, 0.3, 0.02, 0.35},
    {"Click3", 1, 0.02, 0.3, 0.02, 0.35},
    {"Click4", 1, 0.1, 0.8, 0.02, 0.35},
    {"Explosion", 1, 0.5, 2.5, 0.02, 0.35},
    {"Laser", 1, 0.05, 0.4, 0.02, 0.35},
    {"EnemyCanon", 1, 0.1, 0.6, 0.02, 0.35},
    {"EnemyGun", 1, 0.05, 0.4, 0.02, 0.35},
    {"EnemyPulse", 1, 0.1, 0.5, 0.02, 0.35},
    {"PowerUpCollect", 1, 0.3, 1.2, 0.02, 0.35},
    {"PowerUpWall", 1, 0.6, 2.0, 0.02, 0.35},
    // The campaign's level tracks: two to three minutes each.
    {"Level02", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level03", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level04", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level05", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level06", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level07", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level08", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level11", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level12", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level13", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level14", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level15", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level16", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level21", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level22", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level23", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level24", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level25", 2, 120.0, 180.0, 0.05, 0.3},
    {"Level26", 2, 120.0, 180.0, 0.05, 0.3},
};

// Every level track, each one the music of its level.
const char* const kLevelTracks[] = {"Level01", "Level02", "Level03", "Level04", "Level05",
                                    "Level06", "Level07", "Level08", "Level11", "Level12",
                                    "Level13", "Level14", "Level15", "Level16", "Level21",
                                    "Level22", "Level23", "Level24", "Level25", "Level26"};

// Test names show the sound, not the bytes of the struct.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

// Loads a clip and expects no warning on the way. The capture has to exist before the load to see
// what it logs. A warning marks the test failed but does not stop it, and a file that fails to
// load still gives a clip with empty pcm, which is why several callers assert on pcm next.
eng::ClipRef decoded(const std::string& name) {
    eng::log::Capture capture;
    eng::ClipRef c = content::clip(name);
    EXPECT_TRUE(capture.warnings().empty()) << "loading " << name << " warned";
    return c;
}

class GeneratedSound : public ::testing::TestWithParam<Expected> {};

TEST_P(GeneratedSound, DecodesWithItsLengthAndChannelsAudibleAndUnclipped) {
    const Expected& e = GetParam();
    const eng::ClipRef c = decoded(e.name);
    ASSERT_FALSE(c->pcm.empty()) << e.name << " did not decode";
    EXPECT_EQ(c->name, e.name);
    EXPECT_EQ(c->frequency, 44100);
    EXPECT_EQ(c->channels, e.channels);
    // `samples` counts frames, not floats: a stereo clip of 100 frames holds 200 values.
    EXPECT_EQ(static_cast<long long>(c->pcm.size()), c->samples * c->channels);
    EXPECT_GE(c->length(), e.minSeconds);
    EXPECT_LE(c->length(), e.maxSeconds);

    float peak = 0.0f;
    for (float v : c->pcm) {
        // Checked sample by sample because std::max(peak, NaN) keeps the old peak, so a NaN would
        // slip through the peak checks below.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LT(peak, 1.0f) << e.name << " clips";
    EXPECT_GT(peak, 0.2f) << e.name << " is nearly silent";
    // Peak and RMS catch different faults: one loud click can lift the peak of a file that is
    // otherwise too quiet, and a heavily squashed file can stay under 1.0 yet be far too loud
    // overall.
    const double level = audio_check::rms(*c, 0, c->samples);
    EXPECT_GE(level, e.minRms) << e.name;
    EXPECT_LE(level, e.maxRms) << e.name;
}

// The sound's name becomes the test's suffix, so names in the table must be unique and use only
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Files, GeneratedSound, ::testing::ValuesIn(kSounds),
                         [](const auto& p) { return std::string(p.param.name); });

// A loop must join end to start with no step in the waveform and no hole in the music.
class LoopingTrack : public ::testing::TestWithParam<const char*> {};

// Compares the jump a player makes from the last frame back to frame 0 with the jumps the music
// makes anyway near both ends, then compares loudness on the two sides. The first part finds
// clicks, the second finds fades, which can join smoothly and still leave a hole.
TEST_P(LoopingTrack, EndJoinsTheStartWithoutAClick) {
    const eng::ClipRef c = decoded(GetParam());
    // More than a second of frames keeps the windows below inside the clip and apart from each
    // other.
    ASSERT_GT(c->samples, 44100);
    const long long n = c->samples;
    for (int ch = 0; ch < c->channels; ++ch) {
        const float seam =
            std::fabs(audio_check::sample(*c, 0, ch) - audio_check::sample(*c, n - 1, ch));
        // The largest step between neighbouring samples within 50 ms either side.
        float largest = 0.0f;
        // 2205 frames are 50 ms at 44100 Hz. With i = 1 this compares frames 1 and 0 at the start
        // and frames n - 1 and n - 2 at the end, so the seam itself is never part of its own
        // limit.
        for (long long i = 1; i < 2205; ++i) {
            largest = std::max(largest, std::fabs(audio_check::sample(*c, i, ch) -
                                                  audio_check::sample(*c, i - 1, ch)));
            largest = std::max(largest, std::fabs(audio_check::sample(*c, n - i, ch) -
                                                  audio_check::sample(*c, n - 1 - i, ch)));
        }
        // The limit comes from the music, not from a fixed number: if the largest nearby step is
        // 0.08, a seam of 0.05 passes and one of 0.1 fails.
        EXPECT_LE(seam, largest) << "channel " << ch;
    }
    const double whole = audio_check::rms(*c, 0, n);
    // 4410 frames are the last 100 ms; the next line takes the same span at the start.
    const double end = audio_check::rms(*c, n - 4410, n);
    const double start = audio_check::rms(*c, 0, 4410);
    EXPECT_GT(end, 0.2 * whole) << "the music fades out before the loop point";
    EXPECT_GT(start, 0.2 * whole) << "the music fades in after the loop point";
    // Dividing the louder side by the quieter makes the check work in both directions: 0.05
    // against 0.15 gives 3 and passes, whichever side is louder.
    EXPECT_LT(std::max(start, end) / std::min(start, end), 4.0) << "level jumps at the seam";
}

INSTANTIATE_TEST_SUITE_P(Music, LoopingTrack, ::testing::Values("MenuTheme", "Boss"));

// The opposite of the looping tracks: these pieces must have died away by their last frame, so
// that stopping there makes no click.
TEST(GeneratedMusic, OneShotsEndInSilence) {
    std::vector<const char*> names = {"Victory", "Death"};
    names.insert(names.end(), std::begin(kLevelTracks), std::end(kLevelTracks));
    for (const char* name : names) {
        const eng::ClipRef c = decoded(name);
        ASSERT_FALSE(c->pcm.empty()) << name;
        // 441 frames are the last 10 ms.
        EXPECT_LT(audio_check::rms(*c, c->samples - 441, c->samples), 0.01) << name;
    }
}

TEST(GeneratedMusic, DeathIsABlastSinkingIntoADrone) {
    const eng::ClipRef c = decoded("Death");
    ASSERT_FALSE(c->pcm.empty());
    const double blast = rmsSeconds(*c, 0.0, 0.5);
    // The window ends at 2.5 s, the shortest length the table allows for this piece, so it fits
    // inside any version that passes there.
    const double drone = rmsSeconds(*c, 1.8, 2.5);
    EXPECT_GT(blast, 3.0 * drone);
    EXPECT_GT(drone, 0.01) << "no drone after the explosion";
}

// Reads the section list written beside a track. A missing file is reported by name first; the
// parse of the empty stream then throws, which GoogleTest also counts as a failure.
nlohmann::json sections(const std::string& track = "Level01") {
    std::ifstream in(fs::path(RUVU_AUDIO_DIR) / (track + ".sections.json"));
    EXPECT_TRUE(in) << "no " << track << ".sections.json";
    return nlohmann::json::parse(in);
}

// The tracks whose sections the wave timelines place enemies on.
class TrackSections : public testing::TestWithParam<const char*> {};

// Walks the sections in file order and ties them to two things at once: the end of the one before,
// so there are no gaps or overlaps, and the bar count, so starts fall on bar lines.
TEST_P(TrackSections, CoverTheTrackEndToEndOnBarLines) {
    const auto j = sections(GetParam());
    const eng::ClipRef c = decoded(GetParam());
    EXPECT_EQ(j.at("track"), GetParam());
    const double bpm = j.at("bpm").get<double>();
    EXPECT_GE(bpm, 110.0);
    EXPECT_LE(bpm, 160.0);
    // The file rounds the bar's length; bars are counted on the exact one.
    const double bar = 60.0 / bpm * j.at("beatsPerBar").get<double>();
    // At 120 beats per minute with 4 beats a bar, the bar is 60 / 120 * 4 = 2 s. Using the rounded
    // value for the starts would add up: half a millisecond per bar is 35 ms by bar 70, well past
    // the 6 ms allowed below.
    EXPECT_NEAR(j.at("barSeconds").get<double>(), bar, 1e-3);
    EXPECT_NEAR(j.at("length").get<double>(), c->length(), 0.01);

    // Where the next section has to begin. Starting from 0 also makes the first section open the
    // track.
    double at = 0.0;
    for (const auto& s : j.at("sections")) {
        EXPECT_NEAR(s.at("start").get<double>(), at, 0.006) << s.at("name");
        // With 2 s bars, a section whose firstBar is 8 must start at 16 s; bars are counted from
        // 0.
        EXPECT_NEAR(s.at("start").get<double>(), s.at("firstBar").get<int>() * bar, 0.006);
        EXPECT_GT(s.at("end").get<double>(), s.at("start").get<double>());
        at = s.at("end").get<double>();
    }
    // After the loop this holds the last section's end, so the list must reach the end of the
    // audio. An empty list leaves it at 0 and fails here.
    EXPECT_NEAR(at, c->length(), 0.01);
}

// Level01 is in both instantiations; the different prefixes keep the test names apart.
INSTANTIATE_TEST_SUITE_P(Music, TrackSections, ::testing::Values("Level01", "Boss"));
INSTANTIATE_TEST_SUITE_P(Levels, TrackSections, ::testing::ValuesIn(kLevelTracks));

// The loud sections a timeline saves its heaviest waves for must sound it.
class LevelSections : public testing::TestWithParam<const char*> {};

// Compares loudness between named sections of one track, so the limits hold however loud the track
// is as a whole.
TEST_P(LevelSections, DropsHitHarderThanTheIntroAndTheBreak) {
    const auto j = sections(GetParam());
    const eng::ClipRef c = decoded(GetParam());
    // Gives the RMS of the first section with this name. A missing name is reported and counts as
    // 0, and the test goes on to the remaining checks.
    auto level = [&](const std::string& name) {
        for (const auto& s : j.at("sections"))
            if (s.at("name") == name)
                return rmsSeconds(*c, s.at("start").get<double>(), s.at("end").get<double>());
        ADD_FAILURE() << "no section " << name;
        return 0.0;
    };
    // Level01 calls its quiet middle section by another name than the other tracks do.
    const std::string quiet = std::string(GetParam()) == "Level01" ? "breakdown" : "break";
    for (const char* drop : {"drop1", "drop2", "final"}) {
        // With an intro at 0.06 and a break at 0.08, a drop has to be louder than both 0.09 and
        // 0.104.
        EXPECT_GT(level(drop), 1.5 * level("intro")) << drop;
        EXPECT_GT(level(drop), 1.3 * level(quiet)) << drop;
    }
    EXPECT_GT(level("build"), level("intro"));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSections, ::testing::ValuesIn(kLevelTracks));

// Each level's music is a piece of its own, not another level's notes again.
TEST(LevelTracks, NoTwoShareTheirSound) {
    std::vector<eng::ClipRef> clips;
    for (const char* name : kLevelTracks)
        clips.push_back(decoded(name));
    // Starting b at a + 1 compares each pair once and never a track with itself.
    for (std::size_t a = 0; a < clips.size(); ++a)
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            // Tracks differ in length, so only the part both have is compared.
            const long long n = std::min(clips[a]->samples, clips[b]->samples);
            double same = 0.0, both = 0.0;
            // The step keeps the many pairs quick. It is odd, so on stereo data it lands on left
            // and right in turn: 0, 97, 194. One index serves both clips because the level tracks
            // are all expected to be stereo.
            for (long long i = 0; i < n * clips[a]->channels; i += 97) {
                const double x = clips[a]->pcm[static_cast<std::size_t>(i)];
                const double y = clips[b]->pcm[static_cast<std::size_t>(i)];
                same += x * y;
                // This is the size of the product without its sign. Two copies of a track make
                // `same` equal to `both`, while unrelated music has products of either sign that
                // largely cancel: 0.2 and -0.1 give 0.1 against 0.3, which passes the limit of
                // 0.15.
                both += std::sqrt(x * x * y * y);
            }
            // The comparison is strict, so two silent tracks, with 0 on both sides, fail.
            EXPECT_LT(same, 0.5 * both) << kLevelTracks[a] << " sounds like " << kLevelTracks[b];
        }
}

// Reads a whole file as raw bytes. One that cannot be opened gives an empty vector, which the
// caller uses to notice a missing file.
std::vector<char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A second render of a few pieces of every sort (a sectioned track, a loop, a song, short
// effects) against the build's; rendering every piece again would take a minute and GiBs.
TEST(SynthTool, TwoRunsWriteTheSameBytes) {
    const ruvu_test::TempFolder folder("ruvu-synth-");
    const fs::path& again = folder.path();
    const char* const pieces[] = {"Level01", "MenuTheme", "Song3",
                                  "Click1",  "Explosion", "EnemyPulse"};
    // The folder is put in single quotes because the command goes through the shell.
    std::string command = std::string(RUVU_SYNTH_TOOL) + " '" + again.string() + "'";
    for (const char* piece : pieces)
        command += std::string(" ") + piece;
    // Asserted, since comparing files means nothing if the tool failed.
    ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0);
    int files = 0;
    // Goes by what the new run wrote and looks up the file of the same name in the build's folder.
    for (const auto& entry : fs::directory_iterator(again)) {
        ++files;
        const auto first = bytesOf(fs::path(RUVU_AUDIO_DIR) / entry.path().filename());
        const auto second = bytesOf(entry.path());
        EXPECT_FALSE(first.empty()) << entry.path().filename() << " missing in the build's run";
        EXPECT_TRUE(first == second) << entry.path().filename() << " differs between runs";
    }
    // The count catches files that the loop cannot miss by itself: six pieces and one section list
    // make 7.
    EXPECT_EQ(files, std::size(pieces) + 1) << "each piece and Level01's sections";
}

TEST(SynthTool, RejectsAnUnknownPiece) {
    const ruvu_test::TempFolder folder("ruvu-synth-");
    const std::string command =
        std::string(RUVU_SYNTH_TOOL) + " '" + folder.path().string() + "' NoSuchTrack 2> /dev/null";
    // A failing exit code is not enough; the tool must also leave nothing behind in the output
    // folder.
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

} // namespace
