// The rewarded video is a trailer of the game itself: the chosen ship leading the five through
// Level01's first waves on real time, even over an end screen that stopped game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/levels/level_table.hpp"
#include "content/menu/ad_video.hpp"
#include "content/models/ship_models.hpp"
#include "platform/ads/rewarded_video.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

class Trailer : public SceneFixture {};

TEST_F(Trailer, TheChosenShipLeadsTheFiveThroughLevel01sFirstWavesAndShootsThemDown) {
    store().setInt(keys::character, 4);
    // Game time is stopped before the video starts, so anything that moves in the loop below must
    // be running on real time.
    world.setTimeScale(0.0f);
    content::ensureAdProvider(world);
    eng::AdService& service = eng::ads(world);
    service.initialize(world, "id", false);
    service.show(world, "rewardedVideo");
    // The player is looked up only after a frame has passed since show.
    stepFrames(1);
    auto* player = world.findObjectOfType<content::AdVideoPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_GE(player->schedule.size(), 3u) << "Level01's first waves";
    const eng::Vec3 firstSpawn = content::levels::gameLevels().find("Level01")->spawnPoints[0];
    for (const auto& a : player->schedule)
        EXPECT_FLOAT_EQ(a.from.z, firstSpawn.z) << "from the level's spawn points";

    const auto* lead = player->ships[0]->getComponent<eng::MeshRenderer>();
    ASSERT_NE(lead, nullptr);
    // Vertex counts stand in for comparing whole models; the style is looked up with the same
    // number, 4, that was stored as the chosen ship.
    EXPECT_EQ(lead->mesh->vertices.size(),
              content::models::ship(content::models::shipStyle(4)).vertices.size())
        << "the chosen ship's own model leads";

    // Both start beyond any real position, so the first frame sets them both and the difference at
    // the end is the leader's full sideways travel.
    float left = 1e9f, right = -1e9f;
    // 720 frames, or 12 seconds at 60 a second, for enemies to arrive and be shot down.
    for (int i = 0; i < 60 * 12; ++i) {
        stepFrames(1);
        const float x = player->ships[0]->transform().position().x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_GE(player->arrived(), 3);
    EXPECT_GE(player->downed(), 1) << "the ships shoot the level's enemies down";
    EXPECT_GT(right - left, 2.0f) << "the leader steers after them";
}

} // namespace
