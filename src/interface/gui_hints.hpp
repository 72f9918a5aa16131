#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace eng {
class Text;
}

// One gameplay hint, in English and French (the scene gives them, from the game's data).
struct HintText {
    std::string englishTitle; // ": Movement"
    std::string frenchTitle;
    std::string englishBody;
    std::string frenchBody;
};

// A loading screen's hint, picked at random when its screen starts: a numbered header and a
// body, each with its TranslateText.
class GUIHints : public eng::Component {
public:
    std::vector<int> hintArchive = std::vector<int>(4); // only its length counts
    int hintPicked = 0;
    eng::Ref<eng::GameObject> hintHeader;
    eng::Ref<eng::GameObject> hintBody;
    std::vector<HintText> hints;
    std::string englishPrefix = "Hint ";
    std::string frenchPrefix = "Astuce ";

    // Shows hint `index`, numbered by hintPicked; an index without a hint changes nothing.
    void HintArchive(int index);
    void start() override;
};

// Fades its text in, holds it, and fades it out again, on game time.
class GUIFadeInOut : public eng::Component {
public:
    float waitForSec = 2.0f;
    float fadeTime = 0.5f;
    std::string textString;
    eng::Ref<eng::Text> fadeInObj;

    void CallFadeObject();
    eng::Routine FadeTextToFullAlpha();
    eng::Routine FadeTextToZeroAlpha();

    void start() override;
};
