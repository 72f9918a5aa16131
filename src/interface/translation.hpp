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
    static void Reload(eng::World& world);
};
