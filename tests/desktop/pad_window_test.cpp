#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/display_test.hpp"
#include "flow/pause_game.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/ui_layout.hpp"
#include "run/run_state.hpp"

namespace {

// Level01 in the game's window played with a game controller: a virtual one that SDL takes for
// a real pad, on a private X display. A presses through the briefing and GO, the left stick
// steers the ship both ways, Start holds the run and Start again resumes it.
using DesktopPad = desktop::DisplayTest;

TEST_F(DesktopPad, TheStickSteersTheShipAndStartPausesTheRun) {
    showcase("DesktopShowcasePad", "RUVU_PAD_RUN", dir.string());
    desktop::keepAll(dir);
}

// A pad plugged in before the window's first frame, held by the test.
class VirtualPad {
public:
    bool attach(std::string& why) {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0 || (joystick_ = SDL_JoystickOpen(index)) == nullptr) {
            why = SDL_GetError();
            return false;
        }
        index_ = index;
        return true;
    }
    ~VirtualPad() {
        if (joystick_ != nullptr)
            SDL_JoystickClose(joystick_);
        if (index_ >= 0)
            SDL_JoystickDetachVirtual(index_);
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void stickX(float x) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX,
                                   static_cast<Sint16>(x * 32767.0f));
    }

private:
    SDL_Joystick* joystick_ = nullptr;
    int index_ = -1;
};

// Runs inside the display of the test above.
TEST(DesktopShowcasePad, StickAndButtonsThroughTheWindowsEvents) {
    if (std::getenv("RUVU_PAD_RUN") == nullptr)
        GTEST_SKIP() << "runs inside DesktopPad.TheStickSteersTheShipAndStartPausesTheRun";
    desktop::GameWindow window;
    eng::World& world = window.world;
    std::string why;
    ASSERT_TRUE(window.open(why, 540, 960)) << why;
    VirtualPad pad;
    ASSERT_TRUE(pad.attach(why)) << why;
    eng::scenes(world).loadNow(world, eng::scenes(world).buildIndexOf("Level01"));
    window.frames(5);

    const auto press = [&](SDL_GameControllerButton b) {
        pad.button(b, true);
        window.frames(1);
        pad.button(b, false);
        window.frames(2);
    };
    const auto shown = [&](const char* path) { return world.find(path) != nullptr; };
    ASSERT_TRUE(shown("Canvas/ReadyPanel"));
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); // the pad's first press shows the focus
    EXPECT_EQ(world.input().controls.device, eng::InputDevice::Pad);
    // The focus is drawn: a warm frame around the briefing's Next, which the sky lacks.
    const desktop::Picture pic =
        window.shoot(std::filesystem::path(std::getenv("RUVU_PAD_RUN")) / "pad-focus.png");
    ASSERT_FALSE(pic.empty());
    const eng::Widget* focused = world.system<eng::UiFocus>().focused();
    ASSERT_NE(focused, nullptr);
    const eng::ScreenRect r = eng::UiLayout::fit(pic.width, pic.height)
                                  .rectToScreen(focused->displayRect().movedBy({0, -10}));
    const desktop::Patch frame =
        pic.mean(static_cast<int>(r.x + r.width * 0.5f), pic.height - static_cast<int>(r.y), 2);
    EXPECT_GT(frame.r, 200.0f);
    EXPECT_GT(frame.r - frame.b, 80.0f) << "warm, not the sky's blue";
    for (int i = 0; i < 12 && shown("Canvas/ReadyPanel"); ++i)
        press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(shown("Canvas/ReadyPanel")) << "A went through the briefing and pressed GO";
    window.frames(10);

    const auto shipX = [&] { return world.findWithTag("Player")->transform().position().x; };
    const float start = shipX();
    pad.stickX(1.0f);
    window.frames(20);
    const float right = shipX();
    pad.stickX(-1.0f);
    window.frames(40);
    const float left = shipX();
    pad.stickX(0.0f);
    window.frames(2);
    EXPECT_GT(right, start + 1.0f);
    EXPECT_LT(left, right - 2.0f);

    PausePanel& pause = *world.findObjectOfType<PausePanel>();
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(pause.isPaused());
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(pause.isPaused());
    window.frames(2);
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

} // namespace
