#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Button;
class Text;
} // namespace eng

// A button that turns a stored int option on (1) and off (0), its label saying which in every
// language, and its face lit while on.
class StoredToggle : public eng::Component {
public:
    std::string key;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Text> label; // with a TranslateText
    // The keys of the label's texts (data/texts.json) while on and while off.
    std::string onText;
    std::string offText;

    bool isOn() const;
    void Toggle();

    void start() override { show(); }

private:
    void show();
};

// Lights the chosen one of a row of buttons (the language buttons) and leaves the others plain.
void markChosen(eng::Button& button, bool chosen);
