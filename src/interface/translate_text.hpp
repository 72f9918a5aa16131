#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace eng {
class Text;
}

// The English and French strings of one text widget; the stored language picks one.
class TranslateText : public eng::Component {
public:
    std::string frenchSelect;
    std::string englishSelect;

    // Shows the stored language's string: 1 English, 0 (or no key) French, else unchanged.
    void ReloadLanguage();
    // Sets both strings, English first, then shows the right one.
    void set(std::string english, std::string french);

    void start() override { ReloadLanguage(); }

private:
    eng::Ref<eng::Text> textComponent;
};

// Sets a text's two strings through its TranslateText and shows the stored language's one; a
// text without one shows the English.
void setTranslated(const eng::Ref<eng::Text>& text, std::string english, std::string french);
