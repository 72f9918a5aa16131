#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/gl/gl_renderer.hpp"
#include "platform/backend/web/canvas_fit.hpp"

namespace eng {

class World;

struct WebSettings {
    std::string canvas = "#canvas";           // CSS selector of the page's canvas
    std::string fontPath = defaultFontPath(); // the atlas packaged with the build
    double maxPixelRatio = 2.0;               // see drawingBufferSize
    bool audio = true; // the sound device opens on the first tap, click or key
    // For measurements: each frame steps the world by this many seconds whatever the clock
    // (0: by the clock), and waits for the GPU to finish the frame's drawing.
    double fixedStep = 0;
    bool waitForGpu = false;
    // More members for stateJson ("\"name\":value,..." or empty): the game's own report,
    // which this backend knows nothing of.
    std::function<std::string(const World&)> moreState;
};

// The browser front end: a WebGL 2 context on the page's canvas and the shared GL renderer,
// the canvas kept at the size it is shown at (resizes, rotations, pixel ratio), touch and
// mouse events fed to the world's pointer tracker as on the desktop, keys and the Gamepad
// API's pads (read each frame) to its control tracker, the game's vibrations to
// navigator.vibrate and a pad's rumble, and one world step per animation frame.
//
// Mobile browsers start sound only from a user's gesture, so the sound device opens on the
// first one; until then the audio clock runs silent. When the page goes away (reload, close,
// navigation) or the game quits, the world is destroyed as on the desktop, so behaviours that
// save on their way out do so.
class WebApp {
public:
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Makes the context and the renderer and takes the world, which lives as long as the app
    // runs. False, with the reason, when the browser has no WebGL 2.
    bool open(std::unique_ptr<World> world, const WebSettings& settings, std::string& error);
    // Null once the app has shut down.
    World* world() { return world_.get(); }

    // The last frame's times in seconds: the world's step (its render included), the wait
    // for the GPU (with WebSettings::waitForGpu), and the renderer's own counts.
    struct FrameTimes {
        double step = 0, gpuWait = 0;
    };
    const FrameTimes& lastFrameTimes() const { return times_; }
    const GlRenderer* renderer() const { return renderer_.get(); }

    // Hands the frames to the browser and returns at once; the page keeps the app alive.
    void run();
    // Stops the frames, ends the world, lets go of the page's events. Safe to call twice.
    void shutdown();

    // One JSON object describing the running game, for the page and its tests: scene, frames,
    // game time, canvas pixels, sound state, the value of every active slider by object name,
    // then WebSettings::moreState.
    std::string stateJson() const;

    struct Events; // the browser's callbacks

private:
    void frame();
    void fitCanvas();
    Vec2 toScreen(double clientX, double clientY) const;
    void gesture();
    bool makeRenderer();
    void pollPads();

    WebSettings settings_;
    std::unique_ptr<World> world_;
    std::unique_ptr<GlRenderer> renderer_;
    int context_ = 0;
    CanvasBox box_;
    PixelSize size_;
    double lastFrameMs_ = 0;
    FrameTimes times_;
    bool audioOpened_ = false;
    bool announced_ = false;
    static constexpr int kPads = 4;
    std::array<std::uint32_t, kPads> padButtons_{}; // each pad's buttons at the last frame
};

} // namespace eng
