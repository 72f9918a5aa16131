#pragma once
#include "platform/core/system.hpp"

namespace eng {

// How much larger than their set size the interface's texts are drawn (the player's choice of
// larger text, 1 for none). A text that would then no longer fit its box, in lines or in
// width, is drawn at its set size instead, so a layout that fits still fits.
class TextScale : public System {
public:
    float scale = 1.0f;
};

} // namespace eng
