#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace eng {
class Text;
}
struct Phrase;

// The strings of one text widget, English and French and any further language of the text
// table; the stored language picks one.
class TranslateText : public eng::Component {
public:
    std::string frenchSelect;
    std::string englishSelect;
    // The stored "Language" values 2 and up, when the text table has such languages.
    std::vector<std::string> moreSelect;

    // Shows the stored language's string: 1 English, 0 (or no key) French, 2 and up the
    // further languages, else unchanged.
    void ReloadLanguage();
    // Sets both strings, English first, then shows the right one.
    void set(std::string english, std::string french);
    // Sets every language from the text table, then shows the right one.
    void set(const Phrase& phrase);
    // The same without showing it (before the widget starts).
    void assign(const Phrase& phrase);

    void start() override { ReloadLanguage(); }

private:
    eng::Ref<eng::Text> textComponent;
};

// Gives `text` the phrase through its TranslateText, or its English when it has none.
void showTranslated(eng::Text* text, const Phrase& phrase);
