#include "interface/translate_text.hpp"

#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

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
}

void TranslateText::set(std::string english, std::string french) {
    englishSelect = std::move(english);
    frenchSelect = std::move(french);
    ReloadLanguage();
}

void setTranslated(const eng::Ref<eng::Text>& text, std::string english, std::string french) {
    eng::Text* t = text.get();
    if (t == nullptr)
        return;
    if (TranslateText* pair = t->getComponent<TranslateText>())
        pair->set(std::move(english), std::move(french));
    else
        t->text = std::move(english);
}
