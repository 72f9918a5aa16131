#include "interface/control_hint.hpp"

#include "interface/translate_text.hpp"
#include "platform/core/world.hpp"

void ControlHint::update() {
    const eng::InputDevice device = world().input().controls.device;
    if (static_cast<int>(device) == shown_)
        return;
    auto* text = getComponent<TranslateText>();
    if (text == nullptr)
        return;
    shown_ = static_cast<int>(device);
    const Words& w = device == eng::InputDevice::Keys  ? keys
                     : device == eng::InputDevice::Pad ? pad
                                                       : touch;
    text->set(w.english, w.french);
}
