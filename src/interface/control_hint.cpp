/*
 * Compares the input device in use with the last one shown each frame, and rewrites the hint only
 * on a change.
 */
#include "interface/control_hint.hpp"

#include "interface/translate_text.hpp"
#include "platform/core/world.hpp"
#include "run/texts.hpp"

void ControlHint::update() {
    const eng::InputDevice device = world().input().controls.device;
    if (static_cast<int>(device) == shown_)
        return;
    auto* text = getComponent<TranslateText>();
    if (text == nullptr)
        return;
    // Recorded only once a TranslateText is found; without one, the next frame tries again.
    shown_ = static_cast<int>(device);
    const std::string& key = device == eng::InputDevice::Keys  ? keysText
                             : device == eng::InputDevice::Pad ? padText
                                                               : touchText;
    text->set(phrase(world(), key));
}
