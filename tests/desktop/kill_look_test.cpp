#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_dida_hit.hpp"
#include "content/drop_templates.hpp"
#include "content/enemy_models.hpp"
#include "content/player_kit.hpp"
#include "desktop/display_test.hpp"
#include "enemies/health.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "player/player_controller.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Vec3;

// A kill in front of the level's camera, drawn by the game's renderer on a private X display
// with Mesa's software GL. Pictures are kept in $RUVU_SCREENSHOT_DIR when it is set.
using DesktopKill = desktop::DisplayTest;

TEST_F(DesktopKill, TheExplosionFlashesAndTheStonesShineAsTheyFlyToTheShip) {
    showcase("DesktopShowcaseKill", "RUVU_KILL_DIR", dir.string());
    desktop::keepAll(dir);
}

using desktop::Patch;

class KillScene : public desktop::FlightWindow {
public:
    // The flight camera over a ship near the bottom, a fighter to kill in the upper middle
    // and two more beside it for scale.
    void build() {
        const float h = playerController::kFlightHeight;
        eng::World::BuildScope scope(world);
        content::registerDropTemplates(world);
        const eng::GameObject& ship = buildFlight();
        const auto fighter = content::enemyModel("fighter");
        for (const Vec3 at : {Vec3{-6, h, 8}, Vec3{6, h, 8}, Vec3{2, h, 5}}) {
            eng::GameObject& e = world.createObject("Enemy");
            e.setTag("Enemies");
            e.transform().localPosition = at;
            e.transform().localRotation = eng::Quat::euler(0, 180, 0);
            e.addComponent<eng::AudioSource>().outputGroup = "Effects";
            e.addComponent<AudioDidaHit>().hit = content::enemyHitClips();
            victim = &e.addComponent<Health>();
            victim->MaxHealth = 1;
            victim->ruvuruzavsNumber = 5;
            victim->fxExplosion = *world.templates().find(content::kExplosionTemplate);
            victim->ruvuruzavs = *world.templates().find(content::kStoneTemplate);
            content::addEnemyModel(world, e, fighter);
        }
        killPoint = victim->transform().position();
        shipPoint = ship.transform().position();
    }

    desktop::Picture shoot(const std::string& name) {
        return Window::shoot(fs::path(std::getenv("RUVU_KILL_DIR")) / name);
    }

    // Pixels a spark lights between `inner` and `outer` units of the kill, on the side away
    // from the ship, where the stones do not go.
    int warmPixelsAround(const desktop::Picture& pic, float inner, float outer) const {
        const Vec3 c = camera->worldToScreenPoint(killPoint);
        const float unit = Vec3::distance(camera->worldToScreenPoint(killPoint + Vec3{1, 0, 0}), c);
        int n = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const float dx = static_cast<float>(x) - c.x;
                const float dy = static_cast<float>(pic.height - y) - c.y;
                const float d = std::sqrt(dx * dx + dy * dy) / unit;
                if (d < inner || d > outer || dy < 0)
                    continue;
                const std::size_t i = (static_cast<std::size_t>(y) * pic.width + x) * 4;
                const int red = pic.rgba[i], green = pic.rgba[i + 1], blue = pic.rgba[i + 2];
                if (red > 150 && red >= green && green > blue)
                    ++n;
            }
        return n;
    }

    std::vector<Vec3> stones() const {
        std::vector<Vec3> out;
        for (eng::GameObject* s : world.findAllWithTag("Collectible"))
            out.push_back(s->transform().position());
        return out;
    }

    Health* victim = nullptr;
    Vec3 killPoint, shipPoint;
};

// Gold: bright, red over green well over blue.
bool golden(const Patch& p) {
    return p.r > 140 && p.g > 0.45f * p.r && p.b < 0.6f * p.g;
}

// Run inside the display of the test above, which reads its result.
TEST(DesktopShowcaseKill, ExplosionAndStonesWhereTheEnemyDied) {
    if (std::getenv("RUVU_KILL_DIR") == nullptr)
        GTEST_SKIP() << "runs inside DesktopKill.TheExplosionFlashesAndTheStonesShineAsTheyFly...";
    eng::log::Capture quiet; // the enemies have no level around them and say so
    KillScene scene;
    std::string why;
    ASSERT_TRUE(scene.open(why)) << why;
    scene.build();
    scene.frames(20);
    const desktop::Picture before = scene.shoot("kill_0_before.png");
    ASSERT_FALSE(before.empty());
    const Patch sky = scene.around(before, scene.killPoint + Vec3{0, 0, -3}, 8);

    scene.victim->TakeDamage(1);
    scene.frames(5);
    const desktop::Picture flash = scene.shoot("kill_1_flash.png");
    ASSERT_FALSE(flash.empty());
    // A white-hot bloom over the wreck, a good unit across.
    const Patch core = scene.around(flash, scene.killPoint, 12);
    EXPECT_GT(core.luma, 200.0f) << "the flash";
    EXPECT_GE(core.r, core.b) << "warm, not blue";
    EXPECT_GT(scene.around(flash, scene.killPoint + Vec3{0, 0, -1.5f}, 4).luma, sky.luma + 60.0f)
        << "the flash spreads past the wreck";

    scene.frames(15); // a third of a second after the kill
    const desktop::Picture sparks = scene.shoot("kill_2_sparks.png");
    ASSERT_FALSE(sparks.empty());
    EXPECT_GT(scene.warmPixelsAround(sparks, 2.0f, 4.0f), 150) << "sparks flung out";
    const std::vector<Vec3> flying = scene.stones();
    ASSERT_EQ(flying.size(), 5u);

    scene.frames(20); // past the fireball
    const desktop::Picture stones = scene.shoot("kill_3_stones.png");
    ASSERT_FALSE(stones.empty());
    int gold = 0;
    for (const Vec3& s : scene.stones()) {
        // On their way: past the wreck, short of the ship.
        EXPECT_LT(s.z, scene.killPoint.z - 2.0f);
        EXPECT_GT(s.z, scene.shipPoint.z);
        gold += golden(scene.around(stones, s, 3)) ? 1 : 0;
    }
    EXPECT_GE(gold, 4) << "the stones show their gold";
    // Between the stones and the neighbours the sky stays dark: the glow is faint.
    EXPECT_LT(scene.around(stones, scene.killPoint + Vec3{-4, 0, 0}, 6).luma, sky.luma + 25.0f);

    scene.frames(30); // past the removal of the explosion, a second after the kill
    const desktop::Picture after = scene.shoot("kill_4_after.png");
    ASSERT_FALSE(after.empty());
    EXPECT_LT(scene.around(after, scene.killPoint, 12).luma, sky.luma + 20.0f)
        << "the explosion is over";
    EXPECT_EQ(scene.world.find("EnemyExplosion"), nullptr);
}

} // namespace
