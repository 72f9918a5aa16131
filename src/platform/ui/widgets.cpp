#include "platform/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void Button::click() {
    if (interactable && isActiveAndEnabled())
        onClick.invoke();
}

float Slider::constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    float next = constrain(v);
    if (next == value_)
        return;
    value_ = next;
    onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Dropdown::setValue(int v) {
    if (!options.empty())
        v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_)
        return;
    value_ = v;
    onValueChanged.invoke(value_);
}

} // namespace eng
