/*
 * Checks by pixel brightness that the windowed game and the renderers really draw. One test runs
 * the game as a child process and measures the menu picture it saves. The other two work as a
 * pair: the outer one passes a picture path in an environment variable, and the inner one builds a
 * scene, steps it, takes the shot and looks for each thing where the camera projects it. The inner
 * test skips itself when that variable is not set.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "content/models/enemy_meshes.hpp"
#include "content/models/ship_models.hpp"
#include "content/models/stone_model.hpp"
#include "desktop/display_test.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"

namespace {

namespace fs = std::filesystem;

// The game's window on a private X display with Mesa's software GL, as on a machine with no
// screen. Pictures are kept in $RUVU_SCREENSHOT_DIR when it is set.
using DesktopWindow = desktop::DisplayTest;

TEST_F(DesktopWindow, MainMenuShowsItsTitleOverTheDarkSky) {
    const fs::path png = dir / "menu.png";
    const desktop::Run r =
        desktop::run({RUVU_BINARY, "--scene", "MainMenu", "--frames", "20", "--store",
                      (dir / "prefs.db").string(), "--screenshot", png.string()},
                     env());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The windowed run ends with the same summary line as a headless one.
    const auto line = r.output.rfind("\n{\"") + 1;
    // When nothing is found, rfind returns npos and adding 1 wraps it to 0, so 0 means no summary
    // line. Otherwise `line` is the index of the opening brace, just after the newline.
    ASSERT_NE(line, 0u) << r.output;
    EXPECT_EQ(
        nlohmann::json::parse(r.output.substr(line, r.output.find('\n', line) - line))["frames"],
        20);

    const desktop::Picture p = desktop::Picture::load(png.string());
    ASSERT_FALSE(p.empty()) << r.output;
    desktop::keep(png);
    // The exact size matters below: the coordinate helpers assume it, and the sky loop calls luma,
    // which does not check its range.
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    EXPECT_GT(p.distinctColours(), 200) << "a blank picture";

    // Reference pixels to this picture: half size, y from the top.
    const auto x = [](float ref) { return static_cast<int>(ref * 0.5f); };
    // The flip swaps top and bottom, so the larger reference y goes first in a rectangle: the
    // title's 1840 becomes 960 - 920 = 40 and its 1700 becomes 110.
    const auto y = [](float ref) { return 960 - static_cast<int>(ref * 0.5f); };
    // The title, {60, 1700, 960, 140}: its letters are bright.
    EXPECT_GT(p.brightShare(x(90), y(1840), x(990), y(1700), 180), 0.05f);
    // Right of the balance, below the title, there is only sky: dark, a few stars.
    EXPECT_LT(p.brightShare(x(700), y(1690), 540, y(1590), 180), 0.01f);
    // The bright share would miss an evenly grey background, so the mean over the same area is
    // limited as well. The area runs from x 350 to 540 and y 115 to 165, which is 190 * 50 = 9500
    // pixels.
    float sky = 0;
    for (int yy = y(1690); yy < y(1590); ++yy)
        for (int xx = x(700); xx < 540; ++xx)
            sky += p.luma(xx, yy);
    EXPECT_LT(sky / (static_cast<float>(540 - x(700)) * static_cast<float>(y(1590) - y(1690))),
              40.0f);
    // The section buttons' labels are drawn on their faces at the bottom.
    EXPECT_GT(p.brightShare(x(60), y(350), x(1020), y(60), 180), 0.005f);
}

TEST_F(DesktopWindow, ShipsEnemiesParticlesAndLinesAreDrawn) {
    // The inner test writes this file only when it takes its shot, so it can be absent if that
    // test stops earlier.
    const fs::path png = dir / "showcase.png";
    showcase("DesktopShowcase", "RUVU_SHOWCASE_PNG", png.string());
    if (fs::exists(png))
        desktop::keep(png);
}

// Drawn inside the display of the test above, which reads its result.
TEST(DesktopShowcase, PixelsWhereTheSceneSaysThingsAre) {
    // The variable is both the switch and the path for the picture; a direct run without it must
    // not try to open a window.
    const char* out = std::getenv("RUVU_SHOWCASE_PNG");
    if (out == nullptr)
        GTEST_SKIP() << "runs inside DesktopWindow.ShipsEnemiesParticlesAndLinesAreDrawn";
    desktop::Window window;
    eng::World& world = window.world;
    std::string why;
    ASSERT_TRUE(window.open(why)) << why;

    using eng::Vec3;
    eng::Camera* camera = nullptr;
    // Positions are recorded as the objects are placed, so the pixel checks follow when the layout
    // is changed.
    std::vector<Vec3> ships, enemies;
    Vec3 sparks{0, 0, -8.5f};
    {
        eng::World::BuildScope scope(world);
        eng::GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().localPosition = {0, 30, 0};
        // Pitched by 90 degrees from a height of 30, the camera looks straight down on the plane y
        // = 0, where x and z spread the objects over the picture.
        cam.transform().localRotation = eng::Quat::euler(90, 0, 0);
        camera = &cam.addComponent<eng::Camera>();
        camera->fieldOfView = 40;
        eng::GameObject& sun = world.createObject("Sun");
        sun.transform().localRotation = eng::Quat::euler(60, -30, 0);
        sun.addComponent<eng::Light>().intensity = 0.9f;

        for (int i = 0; i < 5; ++i) {
            const content::models::ShipStyle style = content::models::shipStyle(i);
            eng::GameObject& s = world.createObject("Ship" + std::to_string(i));
            // The five ships stand at x -6, -3, 0, 3 and 6, all in the row z = -5.
            s.transform().localPosition = {-6.0f + 3.0f * static_cast<float>(i), 0, -5};
            s.transform().localScale = {1.3f, 1.3f, 1.3f};
            auto& r = s.addComponent<eng::MeshRenderer>(
                std::make_shared<eng::Mesh>(content::models::ship(style)));
            r.material.edgeColor = style.engine;
            ships.push_back(s.transform().position());
        }
        const std::shared_ptr<eng::Mesh> foes[] = {
            std::make_shared<eng::Mesh>(content::models::enemyFighter()),
            std::make_shared<eng::Mesh>(content::models::enemySaucer()),
            std::make_shared<eng::Mesh>(content::models::enemyMine())};
        // The bound must match the number of meshes in `foes`; the x positions are -4, 0 and 4.
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& o = world.createObject("Enemy" + std::to_string(i));
            o.transform().localPosition = {-4.0f + 4.0f * static_cast<float>(i), 0, 3};
            o.transform().localRotation = eng::Quat::euler(0, 180, 0);
            o.transform().localScale = {1.4f, 1.4f, 1.4f};
            auto& r = o.addComponent<eng::MeshRenderer>(foes[i]);
            r.material.edgeColor = {1.0f, 0.35f, 0.3f, 1};
            enemies.push_back(o.transform().position());
        }
        // The boss and the stones below are part of the picture only: their positions are not
        // recorded and no brightness check looks for them.
        eng::GameObject& boss = world.createObject("Boss");
        boss.transform().localPosition = {0, 0, 8.5f};
        boss.transform().localRotation = eng::Quat::euler(0, 180, 0);
        auto& bossRenderer = boss.addComponent<eng::MeshRenderer>(
            std::make_shared<eng::Mesh>(content::models::enemyBoss()));
        bossRenderer.material.edgeColor = {1.0f, 0.3f, 0.4f, 1};
        const auto stone = std::make_shared<eng::Mesh>(content::models::stoneGem());
        for (int i = 0; i < 6; ++i) {
            eng::GameObject& g = world.createObject("Stone");
            g.transform().localPosition = {-5.0f + 2.0f * static_cast<float>(i), 0, -1};
            g.addComponent<eng::MeshRenderer>(stone, content::models::stoneMaterial());
        }
        eng::GameObject& fx = world.createObject("Sparks");
        fx.transform().localPosition = sparks;
        fx.transform().localRotation = eng::Quat::euler(0, 180, 0);
        auto& p = fx.addComponent<eng::ParticleSystem>();
        // With lifetimes averaging 0.6 s, this rate keeps about 120 * 0.6 = 72 sparks alive once
        // the emitter has settled, enough to brighten the patch measured later.
        p.rateOverTime = 120;
        p.startLifetime = eng::FloatRange(0.4f, 0.8f);
        p.startSpeed = eng::FloatRange(1.5f, 3.0f);
        p.startSize = eng::FloatRange(0.4f, 0.8f);
        p.shapeRadius = 0.3f;
        p.startColor = {1.0f, 0.6f, 0.2f, 1};
        p.colorOverLifetimeEnd = {1.0f, 0.3f, 0.2f, 0};
        eng::GameObject& wave = world.createObject("Wave");
        auto& line = wave.addComponent<eng::LineRenderer>();
        // The inclusive bound gives 41 points, with t running from exactly 0 to 1 and x from -7 to
        // 7. Point 20 has t = 0.5, which the line check at the end relies on.
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            line.points.push_back({-7.0f + 14.0f * t, 0, 1.2f + 0.5f * std::sin(t * 12.0f)});
        }
        line.startWidth = line.endWidth = 0.15f;
        line.startColor = {0.3f, 0.8f, 1.0f, 1};
        line.endColor = {0.9f, 0.4f, 1.0f, 1};
    }
    // Fixed steps, not the real clock: on a busy machine longer frames would carry the sparks
    // away from where the test looks for them.
    window.frames(30);
    const desktop::Picture pic = window.shoot(out);
    ASSERT_FALSE(pic.empty());
    // The camera projects to the window's drawable pixels, so the picture must have the same width
    // for projected points to be used as pixel positions.
    ASSERT_EQ(pic.width, window.app.drawableWidth());

    // Mean brightness in a small square around a world point.
    const auto around = [&](Vec3 point, int half) {
        const Vec3 s = camera->worldToScreenPoint(point);
        // Screen points count y from the bottom while picture rows count from the top, hence the
        // flip.
        const int cx = static_cast<int>(s.x), cy = pic.height - static_cast<int>(s.y);
        float sum = 0;
        int n = 0;
        for (int yy = cy - half; yy <= cy + half; ++yy)
            for (int xx = cx - half; xx <= cx + half; ++xx)
                if (xx >= 0 && yy >= 0 && xx < pic.width && yy < pic.height) {
                    sum += pic.luma(xx, yy);
                    ++n;
                }
        // A point projected outside the picture has no pixels and gives 0, so the checks below
        // fail for it instead of passing unseen.
        return n > 0 ? sum / static_cast<float>(n) : 0.0f;
    };
    // This is a share, not a brightness: fewer than 80 of the corner's 1600 pixels may exceed 120.
    // A dark background is what lets the later brightness checks prove that something was drawn.
    const float sky = pic.brightShare(0, 0, 40, 40, 120); // a corner with nothing in it
    EXPECT_LT(sky, 0.05f);
    // A half size of 4 averages 9 x 9 = 81 pixels around the centre, so a few stray bright pixels
    // are not enough to pass.
    for (const Vec3& s : ships)
        EXPECT_GT(around(s, 4), 45.0f) << "ship at x " << s.x;
    for (const Vec3& e : enemies)
        EXPECT_GT(around(e, 4), 35.0f) << "enemy at x " << e.x;
    // The patch lies 0.6 from the emitter on the side the sparks fly to. The slowest,
    // shortest-lived spark covers 1.5 * 0.4 = 0.6 at constant speed, so sparks of every kind can
    // reach it.
    EXPECT_GT(around(sparks + Vec3{0, 0, -0.6f}, 6), 40.0f) << "particles";
    // This repeats the wave's formula at t = 0.5: x is 0 and z is 1.2 + 0.5 * sin(6), about 1.06.
    // The line is thin, so only 3 x 3 pixels are averaged; a larger square would mix in dark sky.
    // Changing the wave means changing this point too.
    EXPECT_GT(around({-7.0f + 14.0f * 0.5f, 0, 1.2f + 0.5f * std::sin(6.0f)}, 1), 60.0f) << "line";
}

} // namespace
