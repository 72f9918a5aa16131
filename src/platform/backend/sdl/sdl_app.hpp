#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/gl/gl_renderer.hpp"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace eng {

class ControlTracker;
class PointerTracker;
class World;

struct WindowSettings {
    int width = 540; // a 9:16 portrait window
    int height = 960;
    std::string title = "Ruvuruzav Skies";
    bool vsync = true;
    // Seconds of game each frame of run() steps, however long it took (0: the time it took).
    double frameStep = 0;
    std::string fontPath = defaultFontPath();
};

// The desktop front end: an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core
// where ES is missing), the renderer, and the window's events fed to the world's pointer and
// control trackers, which fill its Input each frame: fingers and the mouse, the keyboard, and
// every game controller plugged in (opened as it comes, rumbling for the game's vibrations).
//
// frame() is one turn of the main loop and run() the loop around it, kept apart so a backend
// with its own loop (a browser's animation frames) can drive the same steps.
// The tiles a frame's brightness is also measured in: each some quarter of the view's middle,
// the size of a flash the common three-flashes-per-second limit counts.
inline constexpr int kBrightnessColumns = 3;
inline constexpr int kBrightnessRows = 4;

class SdlApp {
public:
    SdlApp();
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Whether a window system is there to open a window on (DISPLAY or WAYLAND_DISPLAY).
    static bool displayAvailable();

    // Opens the window and the renderer, and makes it the world's renderer (the world must
    // outlive the app). False, with the reason in `error`, when there is no window or no
    // usable GL.
    bool open(World& world, const WindowSettings& settings, std::string& error);

    // Events into the world's Input, one world step of `dt` real seconds (rendering at its
    // render point), then the picture shown. False once the window is closed or the game asks
    // to quit.
    bool frame(World& world, double dt);
    // Frames until quit or `maxFrames` (0: no limit), each stepping the time it took by the real
    // clock, or the settings' frameStep. Returns the number of frames run.
    std::uint64_t run(World& world, std::uint64_t maxFrames = 0);

    // Draws the world as it stands and writes it to a PNG file.
    bool saveScreenshot(World& world, const std::string& path);

    // From now on, each frame's mean brightness (the relative luminance of its pixels, 0 black
    // to 1 white) is added to `out` after it is drawn, then that of each of its tiles
    // (kBrightnessColumns x kBrightnessRows, row by row from the top left); nullptr stops.
    // Reads the picture back every frame: for measurements, not for play.
    void watchBrightness(std::vector<float>* out) { brightness_ = out; }

    // Which GL the context speaks ("OpenGL ES 3.2 Mesa ..."), for messages.
    const std::string& glVersion() const { return glVersion_; }
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

private:
    void handle(const SDL_Event& e, PointerTracker& pointers, bool& quit);
    void handleControls(const SDL_Event& e, ControlTracker& controls);
    void rumble(float strength, int milliseconds);
    Vec2 windowToScreen(float x, float y) const;
    void updateSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::string glVersion_;
    int width_ = 0, height_ = 0;             // drawable pixels
    int windowWidth_ = 0, windowHeight_ = 0; // window points (mouse coordinates)
    bool videoStarted_ = false;
    bool padsStarted_ = false;
    std::vector<_SDL_GameController*> pads_;
    double frameStep_ = 0;
    World* world_ = nullptr; // must outlive the app
    std::vector<float>* brightness_ = nullptr;
};

} // namespace eng
