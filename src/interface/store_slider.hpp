#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Slider;
}

// Keeps a slider and a float of the preference store together: the stored value is shown when
// the slider wakes (one that is no number is left alone, one out of range takes the nearest
// end), and a changed value is stored when the slider's panel closes, not at every step of a
// drag.
class StoreSlider : public eng::Component {
public:
    std::string key;
    eng::Ref<eng::Slider> slider;

    void awake() override;
    void onDisable() override;

private:
    float kept_ = 0.0f; // the value the store holds for the slider, as far as it knows
    bool known_ = false;
};
