#pragma once
#include "platform/core/component.hpp"

namespace eng {
class World;
}

// "Larger text" (Options, Accessibility; stored as "LargerText") draws the interface's texts
// this much larger, wherever they still fit their boxes.
inline constexpr float kLargerTextScale = 1.25f;

// The interface's text scale from the stored option: at start, and when the option changes.
void applyTextSize(eng::World& world);

// The option's button calls Apply after its toggle has stored the new value.
class TextSizeOption : public eng::Component {
public:
    void Apply();
};
