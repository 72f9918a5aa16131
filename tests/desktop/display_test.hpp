#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "desktop/desktop_support.hpp"
#include "platform/backend/sdl/sdl_app.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "support/temp_folder.hpp"

// The scaffold the desktop tests share: a display per test, showcase runs in it, pictures kept.
namespace desktop {

// A test with its own X display and temporary folder; skipped when Xvfb is not installed.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { folder.reset(); }
    // What a program needs to open its window on this display with Mesa's software GL.
    std::map<std::string, std::string> env() const;
    // Runs this binary's `suite` tests on the display with `variable` set to `value` and
    // expects one to pass and none to skip: the showcase draws, this test reads its result.
    void showcase(const std::string& suite, const std::string& variable, const std::string& value,
                  int limitSeconds = 120) const;

    Xvfb xvfb;
    std::optional<ruvu_test::TempFolder> folder;
    std::filesystem::path dir;
};

// Copies a picture into $RUVU_SCREENSHOT_DIR when it is set.
void keep(const std::filesystem::path& picture);
// The same for every file of a folder.
void keepAll(const std::filesystem::path& folder);

// A world with an in-memory store and the game's window over it. Without vsync the frames run
// as fast as the software GL draws them.
struct Window {
    Window();
    bool open(std::string& why, eng::WindowSettings settings = {});
    void frames(int n);
    // Writes the picture to `png` and reads it back; empty when either fails.
    Picture shoot(const std::filesystem::path& png);

    eng::World world;
    eng::SdlApp app;
};

// The whole game's scenes registered in a window of the given size, for pictures of its menus.
struct GameWindow : Window {
    bool open(std::string& why, int width, int height);
    // Clicks the button at `path` and lets its half-second fade run out.
    void click(const std::string& path);
};

// A window on the field as a level shows it.
struct FlightWindow : Window {
    // The flight camera, and the ship of style 2 near the bottom at the flight height; call
    // inside a build scope.
    eng::GameObject& buildFlight();
    // Mean colour of the pixels around a point of the field (see Picture::mean).
    Patch around(const Picture& pic, eng::Vec3 point, int half, float above = -1.0f) const;
    // Share of the pixels around a point of the field brighter than `threshold`.
    float brightShare(const Picture& pic, eng::Vec3 point, int half, float threshold) const;

    eng::Camera* camera = nullptr;
};

} // namespace desktop
