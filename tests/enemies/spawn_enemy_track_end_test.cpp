// A level always ends: entries timed past the end of a track that is cut short, or that loops
// sooner, come by game time once the track cannot reach them, with one warning naming it.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "level_fixture.hpp"
#include "platform/core/log.hpp"

namespace {

using testing::HasSubstr;

class TrackEnd : public LevelFixture {};

struct Ending {
    const char* label;
    bool loop;
    bool stop; // the music is stopped just after 0.5 s
};

class TrackEnds : public LevelFixture, public testing::WithParamInterface<Ending> {};

TEST_P(TrackEnds, EntriesPastTheTracksEndComeByGameTime) {
    const Ending& c = GetParam();
    {
        build(0,
              waveFile({entry("Drone", 0, 0.5), entry("Drone", 1, 1.5), entry("Drone", 2, 2.5)}));
        music->clip = eng::AudioClip::silent("Short", 1.0, kRate);
        music->loop = c.loop;
        eng::log::Capture log;
        startRun();
        stepSeconds(0.6);
        ASSERT_EQ(enemies().size(), 1u);
        if (c.stop)
            music->stop();
        stepSeconds(0.8); // 1.4 s
        EXPECT_EQ(enemies().size(), 1u) << "the entry at 1.5 s has not come early";
        stepSeconds(0.2); // 1.6 s
        EXPECT_EQ(enemies().size(), 2u);
        stepSeconds(1.0); // 2.6 s
        EXPECT_EQ(enemies().size(), 3u);
        EXPECT_TRUE(spawner->trackIsDone);
        ASSERT_EQ(log.warnings().size(), 1u);
        EXPECT_THAT(log.warnings()[0], HasSubstr("the music 'Short' ends before entry 1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TrackEnds,
                         testing::Values(Ending{"Ends", false, false}, Ending{"Loops", true, false},
                                         Ending{"StoppedEarly", false, true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(TrackEnd, TheBossMusicIsTheClockAgain) {
    build(0, waveFile({entry("Drone", 0, 2.0, "NB"), entry("Drone", 1, 1.0)}));
    music->clip = eng::AudioClip::silent("Short", 1.0, kRate);
    startRun();
    stepSeconds(2.1);
    ASSERT_EQ(enemies().size(), 1u) << "the boss entry came by game time";
    ASSERT_EQ(music->clip->name, "Boss");
    // Paused boss music holds the next entry, whatever game time does.
    music->pause();
    stepSeconds(2.0);
    EXPECT_EQ(enemies().size(), 1u);
}

} // namespace
