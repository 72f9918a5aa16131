#pragma once
#include "platform/core/component.hpp"

namespace eng {
class World;
}

// The language buttons: store the choice and build the scene again in that language.
class Translation : public eng::Component {
public:
    void LanguageToFrench();
    void LanguageToEnglish();
    // Any language of the text table, by its stored value (0 French, 1 English, 2 ...).
    void LanguageTo(int language);
    static void Reload(eng::World& world);
};
