// A clip decoded a piece per frame by a background load: the step ends only once the clip is
// there for the scene's builder, and a missing file ends it at once with the stand-in. A clip
// not on the disk is fetched from the track site first (the web's level tracks); several are
// all asked for at once, then decoded in turn. A level's track waits for its level, which then
// alone holds it; it is decoded only to its first seconds before the level starts.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/audio_assets.hpp"
#include "platform/audio/audio_test_support.hpp"
#include "platform/audio/clip_streams.hpp"
#include "platform/audio/pcm.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/net/http_client.hpp"
#include "support/temp_folder.hpp"

namespace {

TEST(ClipPreload, EndsOnlyWithTheClipCachedAndTheSameAsDecodedAtOnce) {
    content::clearClipCache();
    eng::World world;
    auto step = content::preloadClip("Victory"); // 10 s: ten calls or so
    std::vector<float> shares;
    for (float share = 0; share < 1.0f && shares.size() < 100;) {
        share = step(world);
        shares.push_back(share);
        if (share < 1.0f) {
            EXPECT_FALSE(content::clipIsCached("Victory")) << shares.size();
        }
    }
    EXPECT_GT(shares.size(), 5u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    ASSERT_TRUE(content::clipIsCached("Victory"));
    const eng::ClipRef piecewise = content::clip("Victory");
    content::clearClipCache();
    const eng::ClipRef atOnce = content::clip("Victory");
    EXPECT_EQ(piecewise->pcm, atOnce->pcm);
    EXPECT_EQ(step(world), 1.0f) << "nothing left to do";
}

TEST(ClipPreload, AMissingFileEndsAtOnceWithOneWarningAndTheStandIn) {
    eng::World world;
    eng::log::Capture log;
    auto step = content::preloadClip("NoSuchSound");
    EXPECT_EQ(step(world), 1.0f);
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(content::clipIsCached("NoSuchSound"));
    EXPECT_GT(content::clip("NoSuchSound")->length(), 0.0);
}

namespace fs = std::filesystem;

// An empty audio folder and a track site of the test's own (a folder: the HTTP client reads
// plain paths from the disk here), both gone when the test ends.
class FetchedTrack : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("RUVU_AUDIO_DIR", disk.path().c_str(), 1);
        content::setTrackSite(site.path().string());
        content::clearClipCache();
    }
    void TearDown() override {
        ::unsetenv("RUVU_AUDIO_DIR");
        content::setTrackSite("");
        content::clearClipCache();
    }
    // Runs the step as frames would, the client polled before each call; the shares seen.
    std::vector<float> runSteps(const std::string& name) {
        auto step = content::preloadClip(name);
        std::vector<float> shares;
        for (float share = 0; share < 1.0f && shares.size() < 500;) {
            eng::http(world).poll();
            share = step(world);
            shares.push_back(share);
            if (share < 1.0f) {
                EXPECT_FALSE(content::clipIsCached(name)) << shares.size();
            }
        }
        return shares;
    }
    ruvu_test::TempFolder disk{"ruvu-disk-"};
    ruvu_test::TempFolder site{"ruvu-site-"};
    eng::World world;
};

TEST_F(FetchedTrack, IsFetchedThenDecodedAPiecePerCall) {
    fs::copy_file(fs::path(RUVU_AUDIO_DIR) / "Victory.ogg", site.path() / "Victory.ogg");
    eng::log::Capture log;
    const std::vector<float> shares = runSteps("Victory");
    EXPECT_TRUE(log.warnings().empty());
    ASSERT_TRUE(content::clipIsCached("Victory"));
    EXPECT_LT(shares.front(), 0.5f) << "the first call only asks";
    EXPECT_GT(shares.size(), 5u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    const eng::ClipRef fetched = content::clip("Victory");
    EXPECT_FALSE(fetched->pcm.empty());
    // The same as the file read from the disk at once.
    content::clearClipCache();
    ::setenv("RUVU_AUDIO_DIR", RUVU_AUDIO_DIR, 1);
    EXPECT_EQ(content::clip("Victory")->pcm, fetched->pcm);
}

TEST_F(FetchedTrack, ThatFailsGivesOneWarningAndALongSilence) {
    struct Case {
        const char* bytes; // nullptr: the site does not have the file
        const char* words;
    };
    for (const Case& c : {Case{nullptr, "could not be fetched"},
                          Case{"OggS but not really a stream", "does not decode"}}) {
        content::clearClipCache();
        fs::remove(site.path() / "Level05.ogg");
        if (c.bytes != nullptr)
            std::ofstream(site.path() / "Level05.ogg") << c.bytes;
        eng::log::Capture log;
        runSteps("Level05");
        ASSERT_EQ(log.warnings().size(), 1u) << c.words;
        EXPECT_NE(log.warnings()[0].find(c.words), std::string::npos) << log.warnings()[0];
        EXPECT_NE(log.warnings()[0].find("Level05.ogg"), std::string::npos);
        const eng::ClipRef standIn = content::clip("Level05");
        EXPECT_TRUE(standIn->pcm.empty());
        // Longer than any level, so the waves run to the end on it.
        EXPECT_GT(standIn->length(), content::standInSeconds("Level01"));
        EXPECT_EQ(log.warnings().size(), 1u);
    }
}

// Each step of several clips run in turn, the client polled before each call as frames do;
// the calls each took.
std::vector<int> runInTurn(eng::World& world,
                           const std::vector<std::function<float(eng::World&)>>& steps) {
    std::vector<int> calls;
    for (const auto& step : steps) {
        int n = 0;
        for (float share = 0; share < 1.0f && n < 500; ++n) {
            eng::http(world).poll();
            share = step(world);
        }
        calls.push_back(n);
    }
    return calls;
}

TEST_F(FetchedTrack, SeveralAreAllAskedForAtOnceThenDecodedInTurnAMissingOneSilent) {
    for (const char* name : {"Victory", "Death"})
        fs::copy_file(fs::path(RUVU_AUDIO_DIR) / (std::string(name) + ".ogg"),
                      site.path() / (std::string(name) + ".ogg"));
    eng::log::Capture log;
    const auto step = content::preloadTracks({"Victory", "Death", "Level05", "Death"});
    EXPECT_LT(step(world), 0.5f);
    EXPECT_EQ(eng::http(world).pending(), 3u)
        << "every track is on its way from the first call, a name given twice once";
    runInTurn(world, {step});
    for (const char* name : {"Victory", "Death", "Level05"})
        EXPECT_TRUE(content::clipIsCached(name)) << name;
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Level05.ogg could not be fetched"), std::string::npos)
        << log.warnings()[0];
    EXPECT_TRUE(content::clip("Level05")->pcm.empty());
    const eng::ClipRef fetched = content::clip("Death");
    content::clearClipCache();
    ::setenv("RUVU_AUDIO_DIR", RUVU_AUDIO_DIR, 1);
    EXPECT_EQ(content::clip("Death")->pcm, fetched->pcm);
}

// Files fetched ahead (the next level's, while the end screen shows) are what the load takes,
// with no second request; a later call for other files lets them go.
TEST_F(FetchedTrack, FetchedAheadIsWhatTheLoadTakesUntilAnotherLevelsFilesAreAskedFor) {
    for (const char* name : {"Victory", "Death"})
        fs::copy_file(fs::path(RUVU_AUDIO_DIR) / (std::string(name) + ".ogg"),
                      site.path() / (std::string(name) + ".ogg"));
    struct Case {
        std::vector<std::vector<std::string>> ahead; // the calls, in turn
        std::size_t asked;                           // what the load's first call asks for
    };
    for (const Case& c : {Case{{{"Victory"}}, 0}, Case{{{"Victory"}, {"Death"}}, 1}}) {
        SCOPED_TRACE(c.ahead.size());
        content::clearClipCache();
        for (const std::vector<std::string>& names : c.ahead)
            content::fetchAhead(world, names);
        for (int i = 0; i < 3; ++i)
            eng::http(world).poll();
        ASSERT_EQ(eng::http(world).pending(), 0u);
        const auto step = content::preloadTracks({"Victory"});
        step(world);
        EXPECT_EQ(eng::http(world).pending(), c.asked);
        runInTurn(world, {step});
        EXPECT_TRUE(content::track("Victory")->hasPcm());
    }
}

// A scene keeps its steps for all its loads: the next load, its tracks freed with the level
// before, fetches them all again from its first call.
TEST_F(FetchedTrack, ASecondLoadAsksForEveryTrackAgainAtOnce) {
    const std::vector<std::string> names = {"Victory", "Death"};
    for (const std::string& name : names)
        fs::copy_file(fs::path(RUVU_AUDIO_DIR) / (name + ".ogg"), site.path() / (name + ".ogg"));
    const auto step = content::preloadTracks(names);
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        EXPECT_LT(step(world), 0.5f);
        EXPECT_EQ(eng::http(world).pending(), names.size());
        runInTurn(world, {step});
        for (const std::string& name : names)
            EXPECT_TRUE(content::track(name)->hasPcm()) << name; // taken, then let go
        EXPECT_FALSE(content::clipIsCached("Victory"));
    }
}

// A track decoded ahead waits in the cache for its level, which then alone holds it: let go,
// it is gone. A clip the run keeps stays when its users let it go.
TEST(ClipPreload, ATrackWaitsForItsLevelThenLivesAsLongAsItIsHeld) {
    content::clearClipCache();
    eng::World world;
    runInTurn(world, {content::preloadTracks({"Victory"})});
    runInTurn(world, {content::preloadClip("Death")});
    ASSERT_TRUE(content::clipIsCached("Victory"));
    EXPECT_TRUE(content::track("Victory")->hasPcm());
    EXPECT_FALSE(content::clipIsCached("Victory"));
    EXPECT_FALSE(content::clip("Death")->pcm.empty());
    EXPECT_TRUE(content::clipIsCached("Death"));

    eng::ClipRef held = content::track("Victory"); // read again, at once
    EXPECT_EQ(content::track("Victory"), held) << "one copy while it is held";
    EXPECT_TRUE(content::clipIsCached("Victory"));
    held.reset();
    EXPECT_FALSE(content::clipIsCached("Victory"));
    content::clearClipCache();
}

// A level's tracks on the disk: nothing is fetched, and each is decoded only to its first
// seconds, its length already the whole track's; the world's streams hold the rest.
TEST(ClipPreload, LevelTracksOnTheDiskFetchNothingAndStopAtTheirFirstSeconds) {
    const std::vector<std::string> names = {"Level01", "Victory"};
    eng::World world;
    content::clearClipCache();
    std::vector<eng::ClipRef> whole;
    for (const std::string& name : names)
        whole.push_back(content::clip(name));
    content::clearClipCache();
    content::setTrackSite("no-such-site");
    const std::vector<int> calls = runInTurn(world, {content::preloadTracks(names)});
    content::setTrackSite("");
    EXPECT_EQ(eng::http(world).pending(), 0u);
    EXPECT_LT(calls[0], 10) << "a track of 140 s takes 140 calls whole";
    EXPECT_TRUE(world.system<eng::ClipStreams>().busy());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const eng::ClipRef head = content::track(names[i]);
        EXPECT_EQ(head->samples, whole[i]->samples);
        const long long held = audio_test::firstGap(*head);
        EXPECT_LT(held, whole[i]->samples);
        EXPECT_GE(held, 4LL * head->frequency) << "its first seconds";
        for (long long f = 0; f < held * head->channels; ++f)
            ASSERT_EQ(eng::pcm::at(*head, f / head->channels, static_cast<int>(f % head->channels)),
                      whole[i]->pcm[static_cast<std::size_t>(f)])
                << "frame " << f / head->channels;
    }
    content::clearClipCache();
}

} // namespace
