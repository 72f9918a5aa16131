#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/models/ship_models.hpp"
#include "content/pickup_templates.hpp"
#include "content/player_kit.hpp"
#include "desktop/desktop_support.hpp"
#include "flow/level_initialization.hpp"
#include "flow/store_keys.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "player/player_power_up.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Vec3;

// The three pickups side by side over the ship, then the power-up wall on its way up, drawn by
// the game's renderer on a private X display with Mesa's software GL. Pictures are kept in
// $RUVU_SCREENSHOT_DIR when it is set.
TEST(DesktopPickups, TheThreePickupsAndTheWallReadAtAGlance) {
    if (desktop::Xvfb::program().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    desktop::Xvfb xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    const fs::path dir = fs::temp_directory_path() / ("ruvu-pickups-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};

    const desktop::Run r = desktop::run(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=DesktopShowcasePickups.*"},
        {{"DISPLAY", xvfb.display()},
         {"LIBGL_ALWAYS_SOFTWARE", "1"},
         {"WAYLAND_DISPLAY", ""},
         {"RUVU_PICKUPS_DIR", dir.string()}});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("SKIPPED"), std::string::npos) << r.output;
    if (const char* keep = std::getenv("RUVU_SCREENSHOT_DIR"); keep != nullptr && *keep != '\0')
        for (const auto& f : fs::directory_iterator(dir)) {
            std::error_code ec;
            fs::copy_file(f.path(), fs::path(keep) / f.path().filename(),
                          fs::copy_options::overwrite_existing, ec);
        }
}

struct Patch {
    float r = 0, g = 0, b = 0, luma = 0;
};

class PickupScene {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    bool open(std::string& why) {
        world.setStore(std::make_unique<eng::MemoryStore>());
        world.store().setInt(keys::shipPowerUp(2), 2);
        eng::WindowSettings settings;
        settings.vsync = false;
        return app.open(world, settings, why);
    }

    // The flight camera over a ship near the bottom, the pickups in a row across the middle and
    // the display's power-up button.
    void build() {
        const float h = playerController::kFlightHeight;
        LevelInitialization::_character = 2;
        LevelInitialization::_attackStrength = 5;
        eng::World::BuildScope scope(world);
        content::registerPickupTemplates(world);
        camera = content::buildFlightCamera(world).getComponent<eng::Camera>();
        eng::GameObject& ship = world.createObject("Player");
        ship.setTag("Player");
        ship.transform().localPosition = {0, h, -11};
        const content::models::ShipStyle style = content::models::shipStyle(2);
        ship.addComponent<eng::MeshRenderer>(
            std::make_shared<eng::Mesh>(content::models::ship(style)),
            content::models::shipMaterial(style));
        const std::string_view kinds[] = {content::kAttackPickup, content::kRepairPickup,
                                          content::kLuckPickup};
        for (int i = 0; i < 3; ++i) {
            at[i] = {-5.0f + 5.0f * static_cast<float>(i), h, 3};
            world.instantiate(*world.templates().find(kinds[i]), at[i], eng::Quat::identity());
        }
        eng::GameObject& hud = world.createObject("HUD");
        content::buildPowerUpControls(world, hud, ship);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app.frame(world, kFrame);
    }

    desktop::Picture shoot(const std::string& name) {
        const fs::path png = fs::path(std::getenv("RUVU_PICKUPS_DIR")) / name;
        if (!app.saveScreenshot(world, png.string()))
            return {};
        return desktop::Picture::load(png.string());
    }

    // The mean colour of the brightest pixels within `half` pixels of a point: the emblem and
    // its rim, not the sky between its points.
    Patch lit(const desktop::Picture& pic, Vec3 point, int half) const {
        const Vec3 s = camera->worldToScreenPoint(point);
        const int cx = static_cast<int>(s.x), cy = pic.height - static_cast<int>(s.y);
        Patch p;
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                if (x >= 0 && y >= 0 && x < pic.width && y < pic.height && pic.luma(x, y) > 60) {
                    const std::size_t i = (static_cast<std::size_t>(y) * pic.width + x) * 4;
                    p.r += pic.rgba[i];
                    p.g += pic.rgba[i + 1];
                    p.b += pic.rgba[i + 2];
                    p.luma += pic.luma(x, y);
                    ++n;
                }
        if (n > 0) {
            p.r /= static_cast<float>(n);
            p.g /= static_cast<float>(n);
            p.b /= static_cast<float>(n);
            p.luma /= static_cast<float>(n);
        }
        return p;
    }

    // Pixels lit within `half` pixels of a point, as a share of the square.
    float litShare(const desktop::Picture& pic, Vec3 point, int half) const {
        const Vec3 s = camera->worldToScreenPoint(point);
        const int cx = static_cast<int>(s.x), cy = pic.height - static_cast<int>(s.y);
        return pic.brightShare(cx - half, cy - half, cx + half, cy + half, 60);
    }

    eng::World world;
    eng::SdlApp app;
    eng::Camera* camera = nullptr;
    Vec3 at[3];
};

// Run inside the display of the test above, which reads its result.
TEST(DesktopShowcasePickups, ThreePickupsSideBySideThenTheWall) {
    if (std::getenv("RUVU_PICKUPS_DIR") == nullptr)
        GTEST_SKIP() << "runs inside DesktopPickups.TheThreePickupsAndTheWallReadAtAGlance";
    eng::log::Capture quiet; // no level around the pickups, and they say so
    PickupScene scene;
    std::string why;
    ASSERT_TRUE(scene.open(why)) << why;
    scene.build();
    scene.frames(40);
    const desktop::Picture pickups = scene.shoot("pickups.png");
    ASSERT_FALSE(pickups.empty());
    const int half = 40; // a unit is about 53 pixels on the 1080-pixel-wide screen
    const Patch attack = scene.lit(pickups, scene.at[0], half);
    const Patch repair = scene.lit(pickups, scene.at[1], half);
    const Patch luck = scene.lit(pickups, scene.at[2], half);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(scene.litShare(pickups, scene.at[i], half), 0.15f) << "pickup " << i << " shows";
    // Orange-red, green and violet: each its own colour.
    EXPECT_GT(attack.r, 1.4f * attack.g) << "attack";
    EXPECT_GT(attack.g, attack.b) << "attack";
    EXPECT_GT(repair.g, 1.3f * repair.r) << "repair";
    EXPECT_GT(repair.g, 1.3f * repair.b) << "repair";
    EXPECT_GT(luck.b, 1.2f * luck.g) << "luck";
    EXPECT_GT(luck.r, luck.g) << "luck";
    // Between them the sky stays dark: each glow is its own.
    EXPECT_LT(scene.litShare(pickups, (scene.at[0] + scene.at[1]) * 0.5f, 8), 0.5f);

    // The button shows the ship's two charges; a tap sends the wall up the screen.
    auto* button = scene.world.find("PowerUpButton")->getComponent<eng::Button>();
    ASSERT_TRUE(button->interactable);
    button->click();
    scene.frames(60); // a second: the wall has climbed 9 units
    const desktop::Picture wall = scene.shoot("wall.png");
    ASSERT_FALSE(wall.empty());
    const float z = PlayerPowerUp::kWallOrigin.z + content::kPlasmaWallSpeed * 1.0f;
    int violet = 0;
    for (float x = -8.0f; x <= 8.0f; x += 2.0f) {
        const Patch p = scene.lit(wall, {x, playerController::kFlightHeight, z}, 12);
        violet += p.luma > 100 && p.b > p.g ? 1 : 0;
    }
    EXPECT_GE(violet, 8) << "the wall spans the field in violet";
}

} // namespace
