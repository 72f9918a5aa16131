#pragma once
#include "platform/core/component.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {
class Image;
class Text;
struct ViewportRect;
} // namespace eng

// The game is laid out for a portrait screen. On a screen wider than that (a phone turned to
// landscape, a desktop window) the play area stays a portrait column in the middle, as large as
// the screen's height allows, and what is left around it is a calm border.

// The part of a width x height screen the portrait column covers, in fractions: the whole
// screen when it is as tall as the reference or taller.
eng::ViewportRect portraitColumn(int width, int height);
// Whether the screen is wider than the portrait reference, so the column leaves a border.
bool isWiderThanPortrait(int width, int height);
// The portrait column cut off at the reference height `bandBottom` (reference pixels from the
// bottom, as the interface is laid out): what is above that line belongs to the HUD's band.
eng::ViewportRect columnBelowBand(int width, int height, float bandBottom);

// On a camera: its viewport is the portrait column below the HUD's band, so the world it shows,
// and where a finger lands in it, is the same in either orientation, and nothing of the play
// passes under the HUD. The camera's field of view spans the viewport's height, so the whole
// field still shows, a little smaller.
class PortraitViewport : public eng::Component {
public:
    // The band's lower edge in reference pixels; the reference height leaves no band.
    float bandBottom = eng::kUiReferenceHeight;

    void start() override { fit(); }
    void lateUpdate() override { fit(); }

private:
    void fit();
    int width_ = -1, height_ = -1; // the screen last fitted
};

// The border beside the column (its panes, a thin rim along the column) and a hint to turn the
// phone upright, shown only while the screen is wider than the portrait reference. Its widgets
// are the children of its object.
class TurnPhoneHint : public eng::Component {
public:
    eng::Ref<eng::GameObject> border; // the panes and rims, shown with the hint
    eng::Ref<eng::Text> hint;

    void start() override { fit(); }
    void lateUpdate() override { fit(); }

private:
    void fit();
    int width_ = -1, height_ = -1;
};
