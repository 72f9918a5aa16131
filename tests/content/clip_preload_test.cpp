// A clip decoded a piece per frame by a background load: the step ends only once the clip is
// there for the scene's builder, and a missing file ends it at once with the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/audio_assets.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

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

} // namespace
