#pragma once
#include "platform/core/component.hpp"

namespace eng {
class PanelAlpha;
}

// Fades the panel alpha (the canvas group) on its own object in or out over half a second of
// game time, for the menu's sections and the notification and loading panels.
class PanelFader : public eng::Component {
public:
    // Each does nothing while the panel is inactive or its alpha disabled: the caller
    // activates the panel first.
    void FadeIn();
    void FadeOut();

    // Writes start..end over `duration` seconds, the first value at once, then `end` every
    // frame until the panel is deactivated or destroyed. A new fade does not stop an earlier one.
    eng::Routine DoFade(eng::Ref<eng::PanelAlpha> canvGroup, float start, float end,
                        float duration = 0.5f);

private:
    void fade(float start, float end);
};
