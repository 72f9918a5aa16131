#pragma once
#include <string>

#include "platform/core/component.hpp"

// A hint that names the controls in use: the finger's, the keys' or the pad's words (each in
// English and French), switched when the player picks up another device. The text it sets is
// its object's TranslateText.
class ControlHint : public eng::Component {
public:
    struct Words {
        std::string english;
        std::string french;
    };
    Words touch, keys, pad;

    void update() override;

private:
    int shown_ = -1; // the device whose words are up; none yet
};
