/*
 * Opens an SDL2 window with a GL context and drives a World from it, frame by frame. open() has to
 * succeed first: it settles on a context, starts the renderer and hands the world a raw renderer
 * pointer and some callbacks, which the destructor takes back. Each frame() drains SDL's queue
 * through handle() and handleControls() into the world's trackers, steps the world, then swaps
 * buffers; run() repeats that with a measured or fixed time step. The cached drawable and window
 * sizes, refreshed by updateSize(), link the steps: pointer conversion, Input, rendering and pixel
 * reads use them.
 */
#include "platform/backend/sdl/sdl_app.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/display_settings.hpp"
#include "platform/render/png.hpp"

namespace eng {
namespace {

// One context to try in open(): which GL profile, and how many samples per pixel, where 0 turns
// multisampling off. The table's order is the order of preference, so ES without multisampling is
// tried before desktop GL with it.
struct ContextKind {
    bool es;
    int samples;
};

// ES 3.0 first, as phones and browsers have it; desktop GL 3.3 core reads the same shaders.
constexpr ContextKind kContexts[] = {{true, 4}, {true, 0}, {false, 4}, {false, 0}};

// Gives the GL loader a plain function to look up entry points with. It is used only after
// SDL_GL_CreateContext, which makes the new context current; on some platforms the addresses
// depend on that context.
void* procAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// The keys the game reads, by their place on the keyboard, so WASD stays WASD on any layout.
bool keyOf(SDL_Scancode code, Key& key) {
    // A key outside this list returns false and leaves `key` as it was, so callers must test the
    // result before using it.
    switch (code) {
    case SDL_SCANCODE_UP:
        key = Key::Up;
        return true;
    case SDL_SCANCODE_DOWN:
        key = Key::Down;
        return true;
    case SDL_SCANCODE_LEFT:
        key = Key::Left;
        return true;
    case SDL_SCANCODE_RIGHT:
        key = Key::Right;
        return true;
    case SDL_SCANCODE_W:
        key = Key::W;
        return true;
    case SDL_SCANCODE_A:
        key = Key::A;
        return true;
    case SDL_SCANCODE_S:
        key = Key::S;
        return true;
    case SDL_SCANCODE_D:
        key = Key::D;
        return true;
    case SDL_SCANCODE_SPACE:
        key = Key::Space;
        return true;
    // Both Enter keys become the same Key, so the tracker cannot tell them apart.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        key = Key::Enter;
        return true;
    case SDL_SCANCODE_ESCAPE:
        key = Key::Escape;
        return true;
    default:
        return false;
    }
}

// Translates SDL's button to the game's. Buttons not listed, such as the shoulders, return false
// with `out` untouched, and handleControls() then drops the event.
bool buttonOf(Uint8 button, PadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = PadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = PadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = PadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = PadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = PadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = PadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = PadButton::DpadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = PadButton::DpadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = PadButton::DpadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = PadButton::DpadRight;
        return true;
    default:
        return false;
    }
}

// Scales a signed 16-bit axis so that 32767 gives 1 and 0 stays exactly 0. The negative side has
// one more step: -32768 gives about -1.00003, so the result may pass -1 by a hair.
float axisValue(Sint16 v) {
    return static_cast<float>(v) / 32767.0f;
}

} // namespace

SdlApp::SdlApp() = default;

// Takes down in reverse what open() built. The world outlives this object and holds a raw renderer
// pointer and callbacks that captured `this` or the window, so those go first. world_ is set only
// when open() succeeds; after a failed open() just the subsystems that started are shut down.
SdlApp::~SdlApp() {
    if (world_ != nullptr) {
        world_->system<RenderSystem>().attach(nullptr);
        application(*world_).setUrlOpener(nullptr);
        application(*world_).setVibrator(nullptr);
        display(*world_).setResolutionHandler(nullptr);
    }
    renderer_.reset(); // its GL objects go while the context is still current
    if (context_ != nullptr)
        SDL_GL_DeleteContext(context_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    // Controllers are closed before their subsystem quits, since quitting it invalidates the
    // handles.
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerClose(pad);
    if (padsStarted_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Looks only at the environment, so it can be called before SDL is started. A variable that is set
// but empty counts as missing.
bool SdlApp::displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v != nullptr && *v != '\0')
            return true;
    return false;
}

// The world is not touched until a renderer is running, so a failure leaves it without callbacks
// or pointers into this object. After a failure window_ is null as well, which makes frame()
// return false at once.
bool SdlApp::open(World& world, const WindowSettings& settings, std::string& error) {
    // Touches come as finger events only; the mouse is turned into a finger by the tracker.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL could not start its video: ") + SDL_GetError();
        return false;
    }
    // Recorded only after success, so that the destructor's quit matches an init that really
    // happened; SDL counts these per subsystem.
    videoStarted_ = true;
    // Without controllers the keyboard, mouse and fingers still play. Those plugged in come as
    // events, those already there too, at the first poll.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_)
        log::warning(std::string("No game controllers: ") + SDL_GetError());

    for (const ContextKind& kind : kContexts) {
        // Clears what the previous attempt asked for, so each kind starts from SDL's defaults.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            kind.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, kind.samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, kind.samples);
        // SDL picks the window's pixel format from the attributes above when it creates the
        // window. They must be set before this call, and a different sample count needs a new
        // window, not just a new context.
        window_ = SDL_CreateWindow(
            settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
            settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            error = SDL_GetError();
            // Nothing was created, so there is nothing to undo. `error` is overwritten by each
            // failed attempt, and the final message carries the last one's reason.
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        const char* missing = nullptr;
        if (context_ != nullptr && glApi().load(&procAddress, &missing)) {
            auto renderer = std::make_unique<GlRenderer>();
            GlRenderer::Settings rs;
            rs.desktopGl = !kind.es;
            rs.fontPath = settings.fontPath;
            if (renderer->init(rs)) {
                renderer_ = std::move(renderer);
                const auto* version = glApi().GetString(GL_VERSION);
                glVersion_ = version != nullptr ? reinterpret_cast<const char*>(version) : "";
                break;
            }
            error = "the renderer could not start on this GL";
            // The renderer goes before its context is deleted below, while its GL objects can
            // still be released.
            renderer.reset();
        } else {
            error =
                context_ == nullptr ? SDL_GetError() : std::string("no GL entry point ") + missing;
        }
        if (context_ != nullptr)
            SDL_GL_DeleteContext(context_);
        // Both handles return to null so the next attempt starts clean and the destructor does not
        // free them a second time.
        context_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (renderer_ == nullptr) {
        error = "no OpenGL ES 3.0 or OpenGL 3.3 context: " + error;
        return false;
    }
    // Adaptive sync where there is one, else plain vsync.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!settings.vsync)
        SDL_GL_SetSwapInterval(0);
    // The sizes must be known before Input and the log line below read them. The drawable may be
    // larger than the size asked for, because high-density windows are allowed.
    updateSize();
    frameStep_ = settings.frameStep;
    world_ = &world;
    world.system<RenderSystem>().attach(renderer_.get());
    // Links go to the desktop's default browser.
    application(world).setUrlOpener(
        [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    // A scene's resolution request sizes the window; full screen is the desktop's own screen.
    display(world).setResolutionHandler([window = window_](const DisplaySettings::Resolution& r) {
        // Full screen is left first so that the size applies to an ordinary window, which is also
        // what the player returns to after full screen. The new size is not stored here: it
        // arrives as a window event, and handle() calls updateSize().
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, r.width, r.height);
        if (r.fullScreen)
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    });
    application(world).setVibrator(
        [this](const Application::Pulse& p) { rumble(p.strength, p.milliseconds); });
    // Filled in now so that code reading Input before the first frame() already finds the real
    // size.
    world.input().screenWidth = width_;
    world.input().screenHeight = height_;
    log::info("Window " + std::to_string(width_) + "x" + std::to_string(height_) + " on " +
              glVersion_);
    return true;
}

void SdlApp::updateSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
}

// With a 540x960 window on a 1080x1920 drawable both scales are 2, so the point (100, 200) becomes
// (200, 1920 - 400) = (200, 1520). A window size of zero falls back to a scale of 1 instead of
// dividing by zero.
Vec2 SdlApp::windowToScreen(float x, float y) const {
    // Window points, y down, to drawable pixels, y up (they differ on high-density screens).
    const float sx =
        windowWidth_ > 0 ? static_cast<float>(width_) / static_cast<float>(windowWidth_) : 1;
    const float sy =
        windowHeight_ > 0 ? static_cast<float>(height_) / static_cast<float>(windowHeight_) : 1;
    return {x * sx, static_cast<float>(height_) - y * sy};
}

void SdlApp::handle(const SDL_Event& e, PointerTracker& pointers, bool& quit) {
    // SDL gives finger positions as fractions of the window, so they need only the drawable size
    // and not windowToScreen(). With h = 1920, a finger at y = 0.25 from the top lands at 1440
    // from the bottom.
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
            updateSize();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            pointers.cancelAll();
        break;
    case SDL_FINGERDOWN:
        pointers.fingerDown(e.tfinger.touchId, e.tfinger.fingerId,
                            {e.tfinger.x * w, (1.0f - e.tfinger.y) * h});
        break;
    case SDL_FINGERMOTION:
        pointers.fingerMove(e.tfinger.touchId, e.tfinger.fingerId,
                            {e.tfinger.x * w, (1.0f - e.tfinger.y) * h});
        break;
    case SDL_FINGERUP:
        pointers.fingerUp(e.tfinger.touchId, e.tfinger.fingerId,
                          {e.tfinger.x * w, (1.0f - e.tfinger.y) * h});
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes up from touches carry this special id. Skipping them keeps
        // one touch from counting as both a finger and a mouse.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointers.mouseDown(
                windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointers.mouseUp(
                windowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            const Vec2 p =
                windowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // The previous position goes through the same conversion, so the difference comes out
            // in drawable pixels with y up. At a scale of 2, a move of (3, 5) window points gives
            // (6, -10).
            const Vec2 before = windowToScreen(static_cast<float>(e.motion.x - e.motion.xrel),
                                               static_cast<float>(e.motion.y - e.motion.yrel));
            pointers.mouseMove(p, p - before);
        }
        break;
    default:
        break;
    }
}

void SdlApp::handleControls(const SDL_Event& e, ControlTracker& controls) {
    Key key{};
    PadButton button{};
    switch (e.type) {
    case SDL_KEYDOWN:
        // Holding a key makes the system send repeated key-downs; only the first is a press.
        if (e.key.repeat == 0 && keyOf(e.key.keysym.scancode, key))
            controls.keyDown(key);
        break;
    case SDL_KEYUP:
        if (keyOf(e.key.keysym.scancode, key))
            controls.keyUp(key);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, while the removal and input events below
        // carry an instance id. That is why those compare against SDL_JoystickInstanceID. A pad
        // that cannot be opened is left out of the list.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_.push_back(pad);
            log::info(std::string("Game controller: ") + SDL_GameControllerName(pad));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                controls.releaseAll(); // nothing it held stays held
                // The erase invalidated the iterator, so the loop must end here.
                break;
            }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (buttonOf(e.cbutton.button, button))
            controls.padDown(button);
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (buttonOf(e.cbutton.button, button))
            controls.padUp(button);
        break;
    case SDL_CONTROLLERAXISMOTION:
        // An event reports one axis only, so a move of either reads both from the pad. The tracker
        // thus gets a complete stick position and not one half of it.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
            e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // The stick of the pad that moved, read whole; SDL's y grows downwards.
            for (SDL_GameController* pad : pads_)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.caxis.which)
                    controls.padStick(
                        {axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                         -axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY))});
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            controls.releaseAll();
        break;
    default:
        break;
    }
}

void SdlApp::rumble(float strength, int milliseconds) {
    // Clamped first, as a value outside 0 to 1 would not fit 16 bits. A strength of 0.5 gives
    // 32767, sent to both motors of every open pad.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    for (SDL_GameController* pad : pads_)
        SDL_GameControllerRumble(pad, level, level, static_cast<Uint32>(milliseconds));
}

namespace {
// The relative luminance of a picture's pixels (RGBA, rows from the top), averaged over the
// whole of it, then over each of kBrightnessColumns x kBrightnessRows tiles, row by row from
// the top left: each sRGB channel made linear, weighted as the eye weighs them.
void addLuminance(const std::vector<std::uint8_t>& rgba, int width, int height,
                  std::vector<float>& out) {
    // A table of the 256 possible channel values, so the costly power is computed per value and
    // not per channel of each pixel.
    float linear[256];
    for (int i = 0; i < 256; ++i) {
        const float c = static_cast<float>(i) / 255.0f;
        linear[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    double tiles[kBrightnessColumns * kBrightnessRows] = {};
    double sum = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel; the fourth, alpha, is not used.
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            const double l = 0.2126f * linear[rgba[i]] + 0.7152f * linear[rgba[i + 1]] +
                             0.0722f * linear[rgba[i + 2]];
            sum += l;
            // Integer division picks the tile. In a 540x960 picture, y = 239 gives 956 / 960 = row
            // 0 and y = 240 gives row 1; x = 179 is column 0 and x = 180 column 1. As x < width
            // and y < height, the index stays inside the array.
            tiles[(y * kBrightnessRows / height) * kBrightnessColumns +
                  x * kBrightnessColumns / width] += l;
        }
    // At least 1, so an empty picture yields zeros and not a division by zero.
    const double pixels = std::max(1.0, static_cast<double>(width) * height);
    out.push_back(static_cast<float>(sum / pixels));
    // Each tile is taken as a twelfth of the picture: 43200 of 518400 pixels at 540x960. With the
    // overall mean, one call appends 13 values.
    for (const double t : tiles)
        out.push_back(static_cast<float>(t * kBrightnessColumns * kBrightnessRows / pixels));
}
} // namespace

bool SdlApp::frame(World& world, double dt) {
    if (window_ == nullptr)
        return false;
    // The queue is drained fully before the flag is tested, and on a quit the world is not stepped
    // again.
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        handle(e, world.pointers(), quit);
        handleControls(e, world.controls());
        // Focus lost, minimised or sent to the background: a running level holds itself.
        if ((e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                           e.window.event == SDL_WINDOWEVENT_MINIMIZED)) ||
            e.type == SDL_APP_WILLENTERBACKGROUND)
            application(world).leaveForeground();
    }
    if (quit)
        return false;
    // A minimised window shows nothing and swaps without waiting: do not spin the processor.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0 || width_ <= 0 || height_ <= 0)
        SDL_Delay(15);
    // Copied every frame, after the events, so a resize handled above is seen by this very step.
    Input& in = world.input();
    in.screenWidth = width_;
    in.screenHeight = height_;
    world.step(world.pollInput(dt));
    if (brightness_ != nullptr && renderer_ != nullptr)
        addLuminance(renderer_->readPixels(width_, height_), width_, height_, *brightness_);
    // The brightness is read before this swap, because the back buffer's contents are undefined
    // after it.
    SDL_GL_SwapWindow(window_);
    // Tested after the swap, so the frame in which the game asks to quit is still shown.
    return !world.quitRequested();
}

std::uint64_t SdlApp::run(World& world, std::uint64_t maxFrames) {
    // Frames are counted by the world's own counter, relative to its value at the start, so run()
    // may be called again on a world that has already run.
    const std::uint64_t first = world.time().frameCount;
    const auto frames = [&] { return world.time().frameCount - first; };
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    // The first frame has no measured time yet, so it is given a 60th of a second.
    double dt = 1.0 / 60.0;
    while (maxFrames == 0 || frames() < maxFrames) {
        if (!frame(world, frameStep_ > 0 ? frameStep_ : dt))
            break;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        // Measured from the end of one frame to the end of the next, so it includes the wait for
        // vsync and any delay while minimised.
        dt = static_cast<double>(now - last) / frequency;
        last = now;
    }
    return frames();
}

bool SdlApp::saveScreenshot(World& world, const std::string& path) {
    if (renderer_ == nullptr)
        return false;
    // Drawn anew because the last frame's back buffer cannot be relied on after its swap. The
    // world is not stepped and nothing is swapped, so the window goes on showing what it did.
    renderer_->render(world, width_, height_);
    return writePng(path, width_, height_, renderer_->readPixels(width_, height_));
}

} // namespace eng
