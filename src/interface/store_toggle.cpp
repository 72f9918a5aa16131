/*
 * Flips a stored option and makes a button's label and face follow it. The component keeps no copy
 * of the state: isOn reads the store afresh, Toggle writes the opposite value, and show then
 * repaints from what the store holds.
 */
#include "interface/store_toggle.hpp"

#include "interface/translate_text.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace {
// The face of a chosen or switched-on button: the amber of a chosen section; plain otherwise.
constexpr eng::Color kLit{0.85f, 0.55f, 0.12f, 0.95f};
constexpr eng::Color kPlain{0.16f, 0.22f, 0.42f, 0.9f};
} // namespace

// A button without an Image keeps its look.
void markChosen(eng::Button& button, bool chosen) {
    if (auto* face = button.getComponent<eng::Image>())
        face->color = chosen ? kLit : kPlain;
}

bool StoredToggle::isOn() const {
    // Exactly 1 is on. Another stored number reads as off, and the next Toggle replaces it with 1.
    return keys::readInt(world().store(), key) == 1;
}

void StoredToggle::Toggle() {
    world().store().setInt(key, isOn() ? 0 : 1);
    show();
}

void StoredToggle::show() {
    const bool on = isOn();
    if (eng::Text* t = label.get()) {
        const Phrase& words = phrase(world(), on ? onText : offText);
        if (auto* pair = t->getComponent<TranslateText>())
            pair->set(words);
        else
            t->text = words.english();
    }
    if (eng::Button* b = button.get())
        markChosen(*b, on);
}
