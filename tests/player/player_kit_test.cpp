// The ship as the level scenes build it: every ship can fight, and the ship follows the finger
// over the whole portrait screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "content/player_kit.hpp"
#include "enemies/damage_by_collision.hpp"
#include "flow/game_ready.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/store/preference_store.hpp"
#include "player/bullet_spawner_reference.hpp"
#include "player/player_health.hpp"
#include "run/store_keys.hpp"
#include "ship_fixture.hpp"

using eng::GameObject;
using eng::Vec3;

namespace {

// A ship's stored attributes at hangar level 1.
struct ShipValues {
    int character;
    float movement, attackSpeed;
    int attackStrength;
    float velocity;
    int structure;
    float targetAhead; // where the test puts a target in front of the ship
    int hits = 0;      // on that target in three seconds (first delays and flight times decide)
};

class PlayerKit : public ShipFixture {
protected:
    void build(const ShipValues& v) {
        store().setInt(keys::character, v.character);
        store().setFloat(keys::movement, v.movement);
        store().setFloat(keys::attackSpeed, v.attackSpeed);
        store().setInt(keys::attackStrength, v.attackStrength);
        store().setFloat(keys::velocity, v.velocity);
        store().setInt(keys::structure, v.structure);
        {
            eng::World::BuildScope scope(world);
            GameObject& control = makeObject("LevelInitialization");
            auto& init = control.addComponent<LevelInitialization>();
            ready = &control.addComponent<GameReady>();
            content::buildFlightCamera(world);
            player = &content::buildPlayer(world, init);
        }
        eng::log::Capture quiet; // this small level has no spawner
        stepFrames(1);
        ready->EndDialog();
        health = player->getComponent<PlayerHealth>();
    }

    GameReady* ready = nullptr;
    GameObject* player = nullptr;
    PlayerHealth* health = nullptr;
};

class EveryShip : public PlayerKit, public ::testing::WithParamInterface<ShipValues> {};

TEST_P(EveryShip, HitsATargetInFrontWithoutHurtingItself) {
    const ShipValues& v = GetParam();
    build(v);
    Health& target = enemy(player->transform().position() + Vec3{0, 0, v.targetAhead}, 10000, 0.7f);
    target.gameObject().addComponent<DamageByCollision>();
    stepSeconds(3.0);
    EXPECT_EQ(target.CurrentHealth, 10000 - v.hits * v.attackStrength);
    EXPECT_EQ(health->CurrentHealth, v.structure);
}

INSTANTIATE_TEST_SUITE_P(Ships, EveryShip,
                         ::testing::Values(ShipValues{0, 5.36f, 1.0f, 12, 22, 36, 14, 2},
                                           ShipValues{1, 8.05f, 0.7344f, 10, 60, 21, 20, 4},
                                           ShipValues{2, 8.05f, 0.5312f, 5, 30, 21, 20, 9},
                                           // Close enough to touch the nova's pulse, not the hull.
                                           ShipValues{3, 4.1f, 0.8672f, 9, 0, 39, 1.5f, 6},
                                           ShipValues{4, 10.74f, 0.5312f, 2, 30, 15, 20, 4}),
                         [](const auto& test) {
                             return "Character" + std::to_string(test.param.character);
                         });

// The lance and the nova fire on after the ship's death: the wreck's hidden model must neither
// hide what they fire nor silence them.
class FiringAfterDeath : public PlayerKit, public ::testing::WithParamInterface<ShipValues> {};

TEST_P(FiringAfterDeath, ShotsStayVisibleAndAudible) {
    const ShipValues& v = GetParam();
    build(v);
    const auto& mounts = *player->getComponent<BulletSpawnerReference>();
    GameObject& mount = v.character == 1 ? *mounts.m_SCSpawner : *mounts.m_SDSpawner;
    const auto& sound = *mount.getComponent<eng::AudioSource>();
    health->TakeDamage(v.structure);
    ASSERT_TRUE(health->isDead);
    ASSERT_FALSE(world.find("LevelInitialization")
                     ->getComponent<LevelInitialization>()
                     ->characterObjIndex[static_cast<std::size_t>(v.character)]
                     ->activeInHierarchy());
    const std::uint64_t heardBefore = sound.oneShots().empty() ? 0 : sound.oneShots().back().id;

    stepSeconds(v.attackSpeed + 0.05); // one fire step after the death
    ASSERT_FALSE(sound.oneShots().empty()) << "the shot is heard";
    EXPECT_GT(sound.oneShots().back().id, heardBefore);
    if (v.character == 1) {
        const GameObject* lance = world.find(content::kPlayerLance);
        ASSERT_NE(lance, nullptr);
        EXPECT_TRUE(lance->getComponent<eng::MeshRenderer>()->isActiveAndEnabled());
    } else {
        const GameObject* pulse = world.find(content::kNovaPulse);
        ASSERT_NE(pulse, nullptr) << "the pulse is seen";
        EXPECT_TRUE(pulse->getComponent<eng::ParticleSystem>()->isActiveAndEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(LanceAndNova, FiringAfterDeath,
                         ::testing::Values(ShipValues{1, 8.05f, 0.7344f, 10, 60, 21, 20},
                                           ShipValues{3, 4.1f, 0.8672f, 9, 0, 39, 1.5f}),
                         [](const auto& test) {
                             return "Character" + std::to_string(test.param.character);
                         });

TEST_F(PlayerKit, TheShipFollowsTheFingerOverThePortraitScreen) {
    build({2, 8.05f, 0.5312f, 5, 30, 21, 0});
    struct Case {
        eng::Vec2 pixel; // on a 1080 x 1920 screen
        Vec3 expected;
    };
    const Case cases[] = {
        {{540, 960}, {0, kHeight, 0}},        // the middle of the field
        {{810, 480}, {5.0625f, kHeight, -9}}, // the field is 20.25 x 36 units on screen
        {{1080, 1920}, {9, kHeight, 12}},     // held inside the rectangle
        {{0, 0}, {-9, kHeight, -13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y));
        world.input().touches = {{0, c.pixel, {}, eng::TouchPhase::Stationary}};
        stepSeconds(3.0);
        shiptest::expectNear(player->transform().position(), c.expected, 0.01f);
    }
}

} // namespace
