/*
 * Look tests run in two processes. The fixture's test starts a private X display and launches this
 * same test binary again, filtered to a showcase suite, with an environment variable telling it
 * where to write. That child opens a window, steps the world, saves pictures and checks them,
 * while the parent judges the child by its exit code and output. The window helpers here serve the
 * child.
 */
#include "desktop/display_test.hpp"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "content/game_content.hpp"
#include "content/models/ship_models.hpp"
#include "content/player_kit.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"

namespace desktop {

namespace fs = std::filesystem;

void DisplayTest::SetUp() {
    // The skip returns from here, so the test body never runs. TearDown still does, and resetting
    // the folder that was never made is harmless.
    if (Xvfb::program().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    const std::string suite =
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    folder.emplace("ruvu-" + suite + "-");
    dir = folder->path();
}

std::map<std::string, std::string> DisplayTest::env() const {
    return {{"DISPLAY", xvfb.display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"WAYLAND_DISPLAY", ""}};
}

void DisplayTest::showcase(const std::string& suite, const std::string& variable,
                           const std::string& value, int limitSeconds) const {
    std::map<std::string, std::string> e = env();
    e[variable] = value;
    // The link resolves to the running test binary, so parent and child are the same build.
    const desktop::Run r = desktop::run(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + suite + ".*"}, e,
        limitSeconds);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Exit code 0 is not enough: googletest also returns it when the filter matches nothing or the
    // test skips. The text fits a count of exactly one, so a showcase suite must hold a single
    // test.
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("SKIPPED"), std::string::npos) << r.output;
}

void keep(const fs::path& picture) {
    if (const char* d = std::getenv("RUVU_SCREENSHOT_DIR"); d != nullptr && *d != '\0') {
        // With an error code the copy doesn't throw, so a failed copy leaves the test's result
        // alone.
        std::error_code ec;
        fs::copy_file(picture, fs::path(d) / picture.filename(),
                      fs::copy_options::overwrite_existing, ec);
    }
}

void keepAll(const fs::path& folder) {
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(folder, ec))
        keep(f.path());
}

Window::Window() {
    world.setStore(std::make_unique<eng::MemoryStore>());
}

bool Window::open(std::string& why, eng::WindowSettings settings) {
    settings.vsync = false;
    return app.open(world, settings, why);
}

void Window::frames(int n) {
    // Game time advances a fixed 1/60 s per frame however long drawing takes: 20 frames are a
    // third of a second.
    for (int i = 0; i < n; ++i)
        app.frame(world, 1.0 / 60.0);
}

Picture Window::shoot(const fs::path& png) {
    if (!app.saveScreenshot(world, png.string()))
        return {};
    return Picture::load(png.string());
}

bool GameWindow::open(std::string& why, int width, int height) {
    content::registerGame(world);
    eng::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    return Window::open(why, settings);
}

void GameWindow::click(const std::string& path) {
    eng::GameObject* o = world.find(path);
    // A failure here leaves only this method; the calling test goes on.
    ASSERT_NE(o, nullptr) << path;
    o->getComponent<eng::Button>()->click();
    frames(40);
}

eng::GameObject& FlightWindow::buildFlight() {
    // The two pixel helpers below dereference this pointer, so the flight must be built before
    // they are called.
    camera = content::buildFlightCamera(world).getComponent<eng::Camera>();
    eng::GameObject& ship = world.createObject("Player");
    ship.setTag("Player");
    ship.transform().localPosition = {0, playerController::kFlightHeight, -11};
    const content::models::ShipStyle style = content::models::shipStyle(2);
    ship.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(content::models::ship(style)),
                                         content::models::shipMaterial(style));
    return ship;
}

Patch FlightWindow::around(const Picture& pic, eng::Vec3 point, int half, float above) const {
    const eng::Vec3 s = camera->worldToScreenPoint(point);
    // Screen y counts up from the bottom but picture rows count down from the top: at height 1200,
    // y 300 is row 900.
    return pic.mean(static_cast<int>(s.x), pic.height - static_cast<int>(s.y), half, above);
}

float FlightWindow::brightShare(const Picture& pic, eng::Vec3 point, int half,
                                float threshold) const {
    const eng::Vec3 s = camera->worldToScreenPoint(point);
    const int cx = static_cast<int>(s.x), cy = pic.height - static_cast<int>(s.y);
    return pic.brightShare(cx - half, cy - half, cx + half, cy + half, threshold);
}

} // namespace desktop
