/*
 * Loads a stored float into a slider on awake and writes it back on disable. Nothing is written
 * unless awake found both a slider and a key.
 */
#include "interface/store_slider.hpp"

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"

void StoreSlider::awake() {
    eng::Slider* s = slider.get();
    if (s == nullptr || key.empty())
        return;
    if (world().store().hasKey(key)) {
        const float stored = world().store().getFloat(key, s->value());
        if (!std::isnan(stored))
            s->setValueWithoutNotify(stored);
    }
    // Read back from the slider, not from the store, so a stored value the slider clamped does not
    // count as a change on disable.
    kept_ = s->value();
    known_ = true;
}

void StoreSlider::onDisable() {
    eng::Slider* s = slider.get();
    if (s == nullptr || !known_ || key.empty() || s->value() == kept_)
        return;
    kept_ = s->value();
    world().store().setFloat(key, kept_);
}
