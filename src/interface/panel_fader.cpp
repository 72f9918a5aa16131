/*
 * Fades a panel by running DoFade as a routine that writes its alpha frame by frame; FadeIn and
 * FadeOut differ only in their end points.
 */
#include "interface/panel_fader.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

void PanelFader::FadeIn() {
    fade(0.0f, 1.0f);
}

void PanelFader::FadeOut() {
    fade(1.0f, 0.0f);
}

void PanelFader::fade(float start, float end) {
    eng::PanelAlpha* group = getComponent<eng::PanelAlpha>();
    if (group != nullptr && group->isActiveAndEnabled())
        startRoutine(DoFade(*group, start, end));
}

eng::Routine PanelFader::DoFade(eng::Ref<eng::PanelAlpha> canvGroup, float start, float end,
                                float duration) {
    const double began = world().time().time;
    for (;;) {
        eng::PanelAlpha* group = canvGroup.get();
        if (group == nullptr)
            co_return;
        const double elapsed = world().time().time - began;
        // At 0.25 s of 0.5 s, t is 0.5, so a fade from 1 to 0 writes 0.5. A duration of zero or
        // less goes straight to the end value.
        const float t =
            duration > 0.0f ? std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f) : 1.0f;
        group->alpha = start + (end - start) * t;
        co_await eng::endOfFrame();
    }
}
