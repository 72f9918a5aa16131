/*
 * Turns key, pad and stick events into the game's controls, once per call to fill. Events between
 * two fills update what is held and collect what was hit; fill translates both through the mapping
 * tables, writes held, pressed, steering and device into the input, and then clears the hits. Held
 * state carries over from one fill to the next, so the order is events first, then one fill for
 * each frame that reads the input.
 */
#include "platform/core/control_tracker.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr std::uint16_t bit(Control c) {
    return Controls::bit(c);
}

template <class E> constexpr std::uint32_t flag(E e) {
    return 1u << static_cast<unsigned>(e);
}

struct Mapping {
    unsigned from;
    std::uint16_t to;
};

// Several keys may give the same control, and one key may give several: Escape sets both Back and
// Pause, leaving the game to use whichever applies.
constexpr Mapping kKeys[] = {
    {static_cast<unsigned>(Key::Up), bit(Control::Up)},
    {static_cast<unsigned>(Key::W), bit(Control::Up)},
    {static_cast<unsigned>(Key::Down), bit(Control::Down)},
    {static_cast<unsigned>(Key::S), bit(Control::Down)},
    {static_cast<unsigned>(Key::Left), bit(Control::Left)},
    {static_cast<unsigned>(Key::A), bit(Control::Left)},
    {static_cast<unsigned>(Key::Right), bit(Control::Right)},
    {static_cast<unsigned>(Key::D), bit(Control::Right)},
    {static_cast<unsigned>(Key::Space), bit(Control::PowerUp)},
    {static_cast<unsigned>(Key::Enter), bit(Control::Confirm)},
    {static_cast<unsigned>(Key::Escape),
     static_cast<std::uint16_t>(bit(Control::Back) | bit(Control::Pause))},
};

constexpr Mapping kButtons[] = {
    {static_cast<unsigned>(PadButton::A), bit(Control::Confirm)},
    {static_cast<unsigned>(PadButton::B), bit(Control::Back)},
    {static_cast<unsigned>(PadButton::Back), bit(Control::Back)},
    {static_cast<unsigned>(PadButton::X), bit(Control::PowerUp)},
    {static_cast<unsigned>(PadButton::Y), bit(Control::PowerUp)},
    {static_cast<unsigned>(PadButton::Start), bit(Control::Pause)},
    {static_cast<unsigned>(PadButton::DpadUp), bit(Control::Up)},
    {static_cast<unsigned>(PadButton::DpadDown), bit(Control::Down)},
    {static_cast<unsigned>(PadButton::DpadLeft), bit(Control::Left)},
    {static_cast<unsigned>(PadButton::DpadRight), bit(Control::Right)},
};

// `from` is a bit position in `down`, matching the bits flag() makes. Results are joined with OR,
// so holding W and Up together gives Up once, and letting go of one of them keeps it held.
template <std::size_t N> std::uint16_t mapped(const Mapping (&table)[N], std::uint32_t down) {
    std::uint16_t out = 0;
    for (const Mapping& m : table)
        if ((down & (1u << m.from)) != 0)
            out = static_cast<std::uint16_t>(out | m.to);
    return out;
}

// Opposite directions held together cancel to 0.
float axis(std::uint16_t held, Control plus, Control minus) {
    return ((held & bit(plus)) != 0 ? 1.0f : 0.0f) - ((held & bit(minus)) != 0 ? 1.0f : 0.0f);
}

} // namespace

std::uint16_t ControlTracker::keyControls(std::uint32_t keys) {
    return mapped(kKeys, keys);
}

std::uint16_t ControlTracker::padControls(std::uint32_t buttons) {
    return mapped(kButtons, buttons);
}

// The axes are tested separately, so a diagonal push can hold two directions at once. Both limits
// are inclusive.
std::uint16_t ControlTracker::stickControls(Vec2 s) {
    std::uint16_t out = 0;
    if (s.x >= kStickPress)
        out |= bit(Control::Right);
    if (s.x <= -kStickPress)
        out |= bit(Control::Left);
    if (s.y >= kStickPress)
        out |= bit(Control::Up);
    if (s.y <= -kStickPress)
        out |= bit(Control::Down);
    return out;
}

// The hit bit outlives the release, so a key tapped and let go between two fills is still reported
// as pressed, though no longer as held.
void ControlTracker::down(std::uint32_t& held, std::uint32_t& hit, std::uint32_t bit,
                          InputDevice device) {
    held |= bit;
    hit |= bit;
    used_ = true;
    device_ = device;
}

void ControlTracker::keyDown(Key k) {
    down(keys_, keysHit_, flag(k), InputDevice::Keys);
}

void ControlTracker::keyUp(Key k) {
    keys_ &= ~flag(k);
}

void ControlTracker::padDown(PadButton b) {
    down(buttons_, buttonsHit_, flag(b), InputDevice::Pad);
}

void ControlTracker::padUp(PadButton b) {
    buttons_ &= ~flag(b);
}

void ControlTracker::padStick(Vec2 axes) {
    stick_ = {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
    const std::uint16_t now = stickControls(stick_);
    // Compared with the directions held at the last fill: a push that starts and ends between two
    // fills is kept as a press, while a direction held since then is not pressed again.
    stickHit_ = static_cast<std::uint16_t>(stickHit_ | (now & ~stickHeld_));
    // A resting stick drifts a little: only a push past the dead zone is the pad in use.
    if (std::hypot(stick_.x, stick_.y) > kDeadZone) {
        used_ = true;
        device_ = InputDevice::Pad;
    }
}

// Hits collected so far are kept, so a press made just before the release still reaches the next
// fill.
void ControlTracker::releaseAll() {
    keys_ = buttons_ = 0;
    stick_ = {};
}

void ControlTracker::fill(Input& input) {
    Controls& c = input.controls;
    const std::uint16_t stickNow = stickControls(stick_);
    c.held = static_cast<std::uint16_t>(keyControls(keys_) | padControls(buttons_) | stickNow);
    // This needs stickHeld_ from the previous fill, so it must come before the update below.
    c.pressed = static_cast<std::uint16_t>(keyControls(keysHit_) | padControls(buttonsHit_) |
                                           stickHit_ | (stickNow & ~stickHeld_));
    keysHit_ = buttonsHit_ = 0;
    stickHit_ = 0;
    stickHeld_ = stickNow;

    // Keys and the d-pad steer at full speed, diagonals no faster; else the stick, past its
    // dead zone, from nothing to full.
    const std::uint16_t digital = static_cast<std::uint16_t>(
        (keyControls(keys_) | padControls(buttons_)) &
        (bit(Control::Up) | bit(Control::Down) | bit(Control::Left) | bit(Control::Right)));
    Vec2 steer{axis(digital, Control::Right, Control::Left),
               axis(digital, Control::Up, Control::Down)};
    // Right and Up give (1, 1) with length 1.41, scaled below to about (0.71, 0.71). Length 0
    // means no direction is held or opposites cancel, and the stick steers instead.
    float length = std::hypot(steer.x, steer.y);
    if (length == 0.0f) {
        length = std::hypot(stick_.x, stick_.y);
        // Dividing by the length leaves the direction; the rest is the speed, starting from 0 at
        // the dead zone's edge so there is no jump. With a dead zone of 0.2, a push of 0.6 would
        // steer at 0.4 / 0.8 = 0.5. A corner push can be longer than 1, hence the cap.
        steer = length > kDeadZone
                    ? stick_ * (std::min(1.0f, (length - kDeadZone) / (1.0f - kDeadZone)) / length)
                    : Vec2{};
    } else {
        steer = steer * (1.0f / length);
    }
    c.steer = steer;

    // A new touch takes over only if no key, button or stick was used since the last fill; with no
    // use of either kind the last device stays.
    if (!used_ && std::any_of(input.touches.begin(), input.touches.end(),
                              [](const Touch& t) { return t.phase == TouchPhase::Began; }))
        device_ = InputDevice::Touch;
    used_ = false;
    c.device = device_;
}

} // namespace eng
