#pragma once
#include <string>

#include "platform/core/component.hpp"

// A hint that names the controls in use: the finger's, the keys' or the pad's text (keys of
// data/texts.json), switched when the player picks up another device. The text it sets is its
// object's TranslateText.
class ControlHint : public eng::Component {
public:
    std::string touchText;
    std::string keysText;
    std::string padText;

    void update() override;

private:
    int shown_ = -1; // the device whose text is up; none yet
};
