/*
 * Keeps one widget's wording in several languages and shows the one the store names. Both set
 * overloads fill the strings and then call ReloadLanguage, which copies the right one to the
 * widget. The assign method stops before that step and leaves the showing to start or a later
 * reload.
 */
#include "interface/translate_text.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

void TranslateText::ReloadLanguage() {
    const int language = keys::readInt(world().store(), keys::language);
    textComponent = getComponent<eng::Text>();
    eng::Text* text = textComponent.get();
    if (text == nullptr)
        return;
    if (language == 1)
        text->text = englishSelect;
    else if (language == 0)
        text->text = frenchSelect;
    else if (language >= 2 && language - 2 < static_cast<int>(moreSelect.size()))
        text->text = moreSelect[static_cast<std::size_t>(language - 2)];
}

void TranslateText::set(std::string english, std::string french) {
    englishSelect = std::move(english);
    frenchSelect = std::move(french);
    ReloadLanguage();
}

void TranslateText::assign(const Phrase& phrase) {
    englishSelect = phrase.english();
    frenchSelect = phrase.french();
    // Skips the two entries that have strings of their own: four languages leave two here. The min
    // keeps the first iterator inside a shorter list, so one or two languages give an empty range.
    moreSelect.assign(phrase.byLanguage.begin() +
                          std::min<std::ptrdiff_t>(2, std::ssize(phrase.byLanguage)),
                      phrase.byLanguage.end());
}

void TranslateText::set(const Phrase& phrase) {
    assign(phrase);
    ReloadLanguage();
}

void showTranslated(eng::Text* text, const Phrase& phrase) {
    if (text == nullptr)
        return;
    if (auto* pair = text->getComponent<TranslateText>())
        pair->set(phrase);
    else
        text->text = phrase.english();
}
