#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/pickup_templates.hpp"
#include "content/player_kit.hpp"
#include "desktop/display_test.hpp"
#include "flow/level_initialization.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "player/player_power_up.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Vec3;

// The three pickups side by side over the ship, then the power-up wall on its way up, drawn by
// the game's renderer on a private X display with Mesa's software GL. Pictures are kept in
// $RUVU_SCREENSHOT_DIR when it is set.
using DesktopPickups = desktop::DisplayTest;

TEST_F(DesktopPickups, TheThreePickupsAndTheWallReadAtAGlance) {
    showcase("DesktopShowcasePickups", "RUVU_PICKUPS_DIR", dir.string());
    desktop::keepAll(dir);
}

using desktop::Patch;

class PickupScene : public desktop::FlightWindow {
public:
    bool open(std::string& why) {
        world.store().setInt(keys::shipPowerUp(2), 2);
        return Window::open(why);
    }

    // The flight camera over a ship near the bottom, the pickups in a row across the middle and
    // the display's power-up button.
    void build() {
        const float h = playerController::kFlightHeight;
        runState(world)._character = 2;
        runState(world)._attackStrength = 5;
        eng::World::BuildScope scope(world);
        content::registerPickupTemplates(world);
        eng::GameObject& ship = buildFlight();
        const std::string_view kinds[] = {content::kAttackPickup, content::kRepairPickup,
                                          content::kLuckPickup};
        for (int i = 0; i < 3; ++i) {
            at[i] = {-5.0f + 5.0f * static_cast<float>(i), h, 3};
            world.instantiate(*world.templates().find(kinds[i]), at[i], eng::Quat::identity());
        }
        eng::GameObject& hud = world.createObject("HUD");
        content::buildPowerUpControls(world, hud, ship);
    }

    desktop::Picture shoot(const std::string& name) {
        return Window::shoot(fs::path(std::getenv("RUVU_PICKUPS_DIR")) / name);
    }

    // The mean colour of the brightest pixels within `half` pixels of a point: the emblem and
    // its rim, not the sky between its points.
    Patch lit(const desktop::Picture& pic, Vec3 point, int half) const {
        return around(pic, point, half, 60);
    }

    // Pixels lit within `half` pixels of a point, as a share of the square.
    float litShare(const desktop::Picture& pic, Vec3 point, int half) const {
        return brightShare(pic, point, half, 60);
    }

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
