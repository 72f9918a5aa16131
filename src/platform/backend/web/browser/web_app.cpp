#include "platform/backend/web/browser/web_app.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/audio/audio_output.hpp"
#include "platform/backend/openal/openal_device.hpp"
#include "platform/core/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/ui/widgets.hpp"

// The EM_JS bodies are JavaScript, which clang-format would mangle.
// clang-format off
// The canvas's place on the page and the screen's pixel ratio, read once per frame.
EM_JS(void, ruvu_canvas_box, (const char* selector, double* out), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c ? c.getBoundingClientRect() : null;
    var i = out >> 3;
    HEAPF64[i] = r ? r.left : 0;
    HEAPF64[i + 1] = r ? r.top : 0;
    HEAPF64[i + 2] = r ? r.width : 0;
    HEAPF64[i + 3] = r ? r.height : 0;
    HEAPF64[i + 4] = window.devicePixelRatio || 1;
});

// pagehide is the one event that mobile browsers send reliably when a page goes away.
EM_JS(void, ruvu_listen_page_hide, (), {
    window.addEventListener("pagehide", function() { Module["_ruvu_page_hide"](); });
});

// Tells the page shell how the game is doing ("started", "failed", "ended").
EM_JS(void, ruvu_page_notify, (const char* what, const char* detail), {
    if (typeof Module["ruvuPage"] === "function")
        Module["ruvuPage"](UTF8ToString(what), UTF8ToString(detail));
});

// Sound that a phone suspended (a call, the app in the background) resumes on the next tap.
// 0: no sound device, 1: suspended, 2: running.
EM_JS(int, ruvu_audio_state, (int resume), {
    if (typeof AL === "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx)
        return 0;
    var ctx = AL.currentCtx.audioCtx;
    if (resume && ctx.state === "suspended")
        ctx.resume();
    return ctx.state === "running" ? 2 : 1;
});

// A link in a new tab. The tap that asked for it is a moment ago, within the time a browser
// lets a page open a window after a gesture.
EM_JS(int, ruvu_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
});

// A pulse of the phone's motor where the browser has one, and of every pad that can rumble.
EM_JS(void, ruvu_vibrate, (int ms, double strength), {
    try {
        if (navigator.vibrate)
            navigator.vibrate(ms);
        var pads = navigator.getGamepads ? navigator.getGamepads() : [];
        for (var i = 0; i < pads.length; i++) {
            var a = pads[i] && pads[i].vibrationActuator;
            if (a && a.playEffect)
                a.playEffect("dual-rumble", {duration: ms, strongMagnitude: strength,
                                             weakMagnitude: strength}).catch(function() {});
        }
    } catch (e) {
        // A browser that refuses (no gesture yet, a frame without the right) just stays still.
    }
});

// clang-format on

namespace eng {
namespace {

WebApp* activeApp = nullptr; // the one the page's exports talk to

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

} // namespace

struct WebApp::Events {
    static void frame(void* app) { static_cast<WebApp*>(app)->frame(); }

    static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto& app = *static_cast<WebApp*>(user);
        if (!app.world_)
            return EM_FALSE;
        PointerTracker& pointers = app.world_->pointers();
        if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            // The browser took the touches over (a system gesture): none of them counts.
            pointers.cancelAll();
            return EM_TRUE;
        }
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (t.isChanged == EM_FALSE)
                continue;
            const Vec2 p =
                app.toScreen(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
                pointers.fingerDown(0, t.identifier, p);
            else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
                pointers.fingerMove(0, t.identifier, p);
            else
                pointers.fingerUp(0, t.identifier, p);
        }
        // A touch's end counts as a gesture that may start sound; its start does not.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND)
            app.gesture();
        // Handled here: no scrolling, zooming or imitation mouse events.
        return EM_TRUE;
    }

    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto& app = *static_cast<WebApp*>(user);
        if (!app.world_)
            return EM_FALSE;
        PointerTracker& pointers = app.world_->pointers();
        const Vec2 p =
            app.toScreen(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0)
                return EM_FALSE;
            pointers.mouseDown(p);
            app.gesture();
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button == 0)
                pointers.mouseUp(p);
            return EM_FALSE;
        default:
            pointers.mouseMove(p, pageDeltaToScreen(static_cast<double>(e->movementX),
                                                    static_cast<double>(e->movementY), app.box_,
                                                    app.size_));
            return EM_FALSE;
        }
    }

    // The keys by their place on the keyboard (KeyW is Z on a French one).
    static bool keyOf(const char* code, Key& key) {
        static constexpr std::pair<const char*, Key> kCodes[] = {
            {"ArrowUp", Key::Up},
            {"ArrowDown", Key::Down},
            {"ArrowLeft", Key::Left},
            {"ArrowRight", Key::Right},
            {"KeyW", Key::W},
            {"KeyA", Key::A},
            {"KeyS", Key::S},
            {"KeyD", Key::D},
            {"Space", Key::Space},
            {"Enter", Key::Enter},
            {"NumpadEnter", Key::Enter},
            {"Escape", Key::Escape},
        };
        for (const auto& [name, k] : kCodes)
            if (std::strcmp(code, name) == 0) {
                key = k;
                return true;
            }
        return false;
    }

    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto& app = *static_cast<WebApp*>(user);
        if (type == EMSCRIPTEN_EVENT_KEYDOWN)
            app.gesture();
        Key k{};
        if (!app.world_ || !keyOf(e->code, k))
            return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_KEYUP)
            app.world_->controls().keyUp(k);
        else if (e->repeat == EM_FALSE)
            app.world_->controls().keyDown(k);
        // The game's keys do not scroll the page.
        return EM_TRUE;
    }

    static void cancelTouches(WebApp& app) {
        if (!app.world_)
            return;
        app.world_->pointers().cancelAll();
        app.world_->controls().releaseAll();
    }

    // The page in the background or another window in front: a running level holds itself.
    static void leave(WebApp& app) {
        cancelTouches(app);
        if (app.world_)
            application(*app.world_).leaveForeground();
    }

    static EM_BOOL blur(int, const EmscriptenFocusEvent*, void* user) {
        leave(*static_cast<WebApp*>(user));
        return EM_FALSE;
    }

    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        if (e->hidden != EM_FALSE)
            leave(*static_cast<WebApp*>(user));
        return EM_FALSE;
    }

    static EM_BOOL contextLost(int, const void*, void* user) {
        auto& app = *static_cast<WebApp*>(user);
        log::warning("The WebGL context was lost; drawing stops until the browser restores it.");
        if (app.world_)
            app.world_->system<RenderSystem>().attach(nullptr);
        app.renderer_.reset();
        return EM_TRUE; // asks the browser to restore it
    }

    static EM_BOOL contextRestored(int, const void*, void* user) {
        auto& app = *static_cast<WebApp*>(user);
        if (app.world_ && app.makeRenderer())
            log::info("The WebGL context is back.");
        return EM_TRUE;
    }
};

WebApp::WebApp() = default;

WebApp::~WebApp() {
    shutdown();
}

bool WebApp::makeRenderer() {
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    glApi().load(nullptr);
    auto renderer = std::make_unique<GlRenderer>();
    GlRenderer::Settings rs;
    rs.desktopGl = false;
    rs.fontPath = settings_.fontPath;
    if (!renderer->init(rs))
        return false;
    renderer_ = std::move(renderer);
    world_->system<RenderSystem>().attach(renderer_.get());
    return true;
}

bool WebApp::open(std::unique_ptr<World> world, const WebSettings& settings, std::string& error) {
    settings_ = settings;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE; // an opaque canvas costs the page's compositor less
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    a.antialias = EM_TRUE;
    a.failIfMajorPerformanceCaveat = EM_FALSE; // software WebGL is better than none
    context_ = emscripten_webgl_create_context(settings_.canvas.c_str(), &a);
    if (context_ <= 0) {
        error = "this browser has no WebGL 2";
        ruvu_page_notify("failed", error.c_str());
        return false;
    }
    world_ = std::move(world);
    if (!makeRenderer()) {
        error = "the renderer could not start on this WebGL 2";
        ruvu_page_notify("failed", error.c_str());
        world_.reset();
        emscripten_webgl_destroy_context(context_);
        context_ = 0;
        return false;
    }
    fitCanvas();
    world_->input().screenWidth = size_.width;
    world_->input().screenHeight = size_.height;
    application(*world_).setUrlOpener(
        [](const std::string& url) { return ruvu_open_url(url.c_str()) != 0; });

    const char* canvas = settings_.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &Events::touch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &Events::touch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &Events::touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &Events::touch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &Events::mouse);
    // A drag that leaves the canvas still moves and ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                      &Events::mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                    &Events::mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::key);
    application(*world_).setVibrator([](const Application::Pulse& p) {
        ruvu_vibrate(p.milliseconds, static_cast<double>(p.strength));
    });
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Events::blur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &Events::visibility);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE, &Events::contextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_TRUE, &Events::contextRestored);
    ruvu_listen_page_hide();
    activeApp = this;

    const auto* version = reinterpret_cast<const char*>(glApi().GetString(GL_VERSION));
    log::info("Canvas " + std::to_string(size_.width) + "x" + std::to_string(size_.height) +
              " on " + (version != nullptr ? version : "WebGL 2"));
    return true;
}

void WebApp::run() {
    if (!world_)
        return;
    // 0 frames per second: the browser's animation frames, matched to the display.
    emscripten_set_main_loop_arg(&Events::frame, this, 0, EM_FALSE);
}

void WebApp::shutdown() {
    if (!world_)
        return;
    emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
    application(*world_).setVibrator(nullptr);
    world_->system<RenderSystem>().attach(nullptr);
    world_.reset(); // onDisable and onDestroy run: behaviours save what they keep
    renderer_.reset();
    if (activeApp == this)
        activeApp = nullptr;
}

void WebApp::fitCanvas() {
    double box[5] = {};
    ruvu_canvas_box(settings_.canvas.c_str(), box);
    box_ = {box[0], box[1], box[2], box[3]};
    const PixelSize size = drawingBufferSize(box[2], box[3], box[4], settings_.maxPixelRatio);
    if (size == size_)
        return;
    size_ = size;
    emscripten_set_canvas_element_size(settings_.canvas.c_str(), size.width, size.height);
}

Vec2 WebApp::toScreen(double clientX, double clientY) const {
    return pageToScreen(clientX, clientY, box_, size_);
}

void WebApp::gesture() {
    if (!settings_.audio || !world_)
        return;
    if (!audioOpened_) {
        // Inside the gesture's event, so the browser lets the new audio context play.
        audioOpened_ = true;
        world_->system<AudioOutput>().attach(*world_, openOpenAlDevice());
        return;
    }
    ruvu_audio_state(1);
}

void WebApp::pollPads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS)
        return; // no Gamepad API here
    // The standard layout's buttons: A B X Y, then Back (8) and Start (9), then the d-pad.
    static constexpr std::pair<int, PadButton> kButtons[] = {
        {0, PadButton::A},          {1, PadButton::B},         {2, PadButton::X},
        {3, PadButton::Y},          {8, PadButton::Back},      {9, PadButton::Start},
        {12, PadButton::DpadUp},    {13, PadButton::DpadDown}, {14, PadButton::DpadLeft},
        {15, PadButton::DpadRight},
    };
    ControlTracker& controls = world_->controls();
    const int count = std::min(emscripten_get_num_gamepads(), kPads);
    Vec2 stick;
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent pad;
        std::uint32_t down = 0;
        // A pad without the standard layout has no known place for its buttons: it is left out.
        if (emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
            pad.connected != EM_FALSE && std::strcmp(pad.mapping, "standard") == 0) {
            for (const auto& [index, button] : kButtons)
                if (index < pad.numButtons && pad.digitalButton[index] != EM_FALSE)
                    down |= 1u << index;
            // The stick pushed furthest steers; the API's y grows downwards.
            if (pad.numAxes >= 2) {
                const Vec2 s{static_cast<float>(pad.axis[0]), -static_cast<float>(pad.axis[1])};
                if (s.x * s.x + s.y * s.y > stick.x * stick.x + stick.y * stick.y)
                    stick = s;
            }
        }
        const std::uint32_t was = padButtons_[static_cast<std::size_t>(i)];
        for (const auto& [index, button] : kButtons) {
            const std::uint32_t bit = 1u << index;
            if ((down & bit) != 0 && (was & bit) == 0)
                controls.padDown(button);
            else if ((down & bit) == 0 && (was & bit) != 0)
                controls.padUp(button);
        }
        padButtons_[static_cast<std::size_t>(i)] = down;
    }
    if (count > 0)
        controls.padStick(stick);
}

void WebApp::frame() {
    if (!world_)
        return;
    const double now = emscripten_get_now();
    // The world caps a long frame (a tab left in the background) by itself.
    const double dt = settings_.fixedStep > 0 ? settings_.fixedStep
                      : lastFrameMs_ > 0      ? (now - lastFrameMs_) / 1000.0
                                              : 1.0 / 60.0;
    lastFrameMs_ = now;
    fitCanvas();
    Input& in = world_->input();
    in.screenWidth = size_.width;
    in.screenHeight = size_.height;
    pollPads();
    world_->step(world_->pollInput(dt));
    const double stepped = emscripten_get_now();
    times_.step = (stepped - now) / 1000.0;
    if (settings_.waitForGpu) {
        glApi().Finish();
        times_.gpuWait = (emscripten_get_now() - stepped) / 1000.0;
    }
    if (!announced_) {
        announced_ = true;
        ruvu_page_notify("started", "");
    }
    if (world_->quitRequested()) {
        shutdown();
        ruvu_page_notify("ended", "");
    }
}

std::string WebApp::stateJson() const {
    if (!world_)
        return "{\"running\":false}";
    World& w = *world_;
    const int audio = ruvu_audio_state(0);
    std::string out = "{\"running\":true,\"scene\":" + jsonText(scenes(w).activeScene()) +
                      ",\"frames\":" + std::to_string(w.time().frameCount) +
                      ",\"time\":" + jsonNumber(w.time().time) +
                      ",\"width\":" + std::to_string(size_.width) +
                      ",\"height\":" + std::to_string(size_.height) + ",\"audio\":\"" +
                      (audio == 2   ? "running"
                       : audio == 1 ? "suspended"
                                    : "off") +
                      "\",\"sliders\":{";
    bool first = true;
    for (const Slider* s : w.findObjectsOfType<Slider>()) {
        out += (first ? "" : ",") + jsonText(s->gameObject().name()) + ":" + jsonNumber(s->value());
        first = false;
    }
    out += "}";
    const std::string more = settings_.moreState ? settings_.moreState(w) : std::string();
    if (!more.empty())
        out += "," + more;
    return out + "}";
}

} // namespace eng

extern "C" {

// The page shell's exports (also read by the browser test).
EMSCRIPTEN_KEEPALIVE const char* ruvu_state() {
    static std::string state;
    state = eng::activeApp != nullptr ? eng::activeApp->stateJson() : "{\"running\":false}";
    return state.c_str();
}

EMSCRIPTEN_KEEPALIVE void ruvu_page_hide() {
    if (eng::activeApp != nullptr)
        eng::activeApp->shutdown();
}

} // extern "C"
