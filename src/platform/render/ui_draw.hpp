#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/font.hpp"
#include "platform/render/mat4.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_tree.hpp"

namespace eng {

class World;

// One corner of the interface's triangles (three per triangle, in drawing order).
struct UiVertex {
    enum Kind : int { Shape = 0, Glyph = 1 };

    Vec2 position; // reference pixels while effects run; screen pixels when handed to the GPU
    // A glyph: its atlas coordinates. A shape: the offset from the shape's centre.
    Vec2 uv;
    Color color;
    // A shape: half width, half height, corner radius, edge softness. A glyph: how far the
    // outline is pushed out, in fractions of the distance field (a shadow is drawn fatter).
    Vec4 shape;
    int kind = Shape;
};

// A behaviour that changes the vertices of the widgets on its object each time they are
// drawn, a colour gradient over a button, say. Positions are in reference pixels.
class UiMeshEffect : public Component {
public:
    virtual void modifyVertices(std::vector<UiVertex>& vertices) = 0;
};

// Turns the widgets of a world into triangles, in the order collectUi gives, open drop-down
// lists last, all fitted to the screen by UiLayout.
//
// The look: images are flat tints (with rounded corners and a light rim when they carry a
// button, tinted by the button's state); text has a soft dark shadow so it reads over the
// sky; sliders are a track, a bright fill and a round handle; drop-downs a box with their
// choice and an arrow. The keys' focus (UiFocus) is a bright frame around its control.
class UiPainter {
public:
    explicit UiPainter(const Font* font)
        : font_(font) {}

    // Replaces `out` with this frame's interface for a screen of the given size.
    void paint(World& world, int screenWidth, int screenHeight, std::vector<UiVertex>& out);

private:
    struct Quad {
        float x0, y0, x1, y1; // reference pixels
        Vec2 uv0, uv1;        // at (x0, y0) and (x1, y1)
        Color color;
        Vec4 shape;
        int kind;
    };

    void paintElement(const UiElement& e);
    void paintOpenList(const UiElement& e);
    void rect(float x, float y, float w, float h, Color c, float radius = 0, float soft = 0);
    // At `size` times the world's TextScale, where that still fits `box`.
    void text(std::string_view s, float size, const ScreenRect& box, TextAlign align, Color c,
              bool shadow = true);
    // The quads of `e` into `out`, through its mesh effects unless told not to.
    void flush(const UiElement& e, std::vector<UiVertex>& out, bool effects = true);

    const Font* font_;
    float textScale_ = 1.0f; // the world's TextScale this frame
    UiLayout layout_;
    std::vector<Quad> quads_;       // of the element being painted
    std::vector<UiVertex> scratch_; // its vertices, for the effects
    std::vector<UiElement> elements_;
    TextLayout text_, largerText_; // the text being painted, at its size and larger
};

// Projection of screen pixels (origin bottom left) for the interface pass.
inline Mat4 uiProjection(int screenWidth, int screenHeight) {
    return Mat4::pixels(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
}

} // namespace eng
