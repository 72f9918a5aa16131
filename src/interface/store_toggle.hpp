#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Button;
class Text;
} // namespace eng

// A button that turns a stored int option on (1) and off (0), its label saying which, in both
// languages, and its face lit while on.
class StoredToggle : public eng::Component {
public:
    std::string key;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Text> label; // with a TranslateText
    // The label's words before the state: "Ship above the finger" gives "...: on" or "...: off".
    std::string english;
    std::string french;

    bool isOn() const;
    void Toggle();

    void start() override { show(); }

private:
    void show();
};

// Lights the chosen one of a row of buttons (the language buttons) and leaves the others plain.
void markChosen(eng::Button& button, bool chosen);
