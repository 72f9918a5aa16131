/*
 * Turns a world's widgets into coloured triangles in screen pixels, rebuilt on each call. For each
 * element the painting methods pick shapes by widget type and append quads in reference pixels to
 * quads_; flush then clips them, splits them into triangles, runs the object's mesh effects and
 * converts the result to screen pixels. Three passes follow one another: the elements, the open
 * drop-down lists, the focus frame, and what is appended later lies on top. quads_ is shared by
 * all of them, so it must be cleared before each element, or flush would send the last one's quads
 * again.
 */
#include "platform/render/ui_draw.hpp"

#include <algorithm>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/font.hpp"
#include "platform/ui/text_scale.hpp"
#include "platform/ui/ui_focus.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {
namespace {

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Only the colour moves; the alpha stays a's, so a see-through tint keeps a rim just as
// see-through.
Color towards(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), a.a};
}
Color faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// The interface's own colours, for widgets that carry none.
constexpr Color kTrack{0.2f, 0.25f, 0.42f, 0.9f};
constexpr Color kFill{0.3f, 0.82f, 1.0f, 1.0f};
constexpr Color kHandle{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Color kBox{0.1f, 0.14f, 0.3f, 0.95f};
constexpr Color kRim{0.36f, 0.56f, 0.98f, 1.0f};
constexpr Color kListBack{0.05f, 0.07f, 0.15f, 0.97f};
constexpr Color kChosen{0.16f, 0.25f, 0.5f, 1.0f};
constexpr Color kPressed{0.3f, 0.48f, 0.9f, 1.0f};
constexpr Color kLabel{0.95f, 0.97f, 1.0f, 1.0f};
constexpr float kRimWidth = 4.0f;
// The keys' focus frame: warm white, clear of the control's own rim.
constexpr Color kFocus{1.0f, 0.86f, 0.35f, 1.0f};
constexpr float kFocusWidth = 8.0f;
constexpr float kFocusGap = 6.0f;

// Clips q to the rectangle, carrying its coordinates along; false when nothing is left.
template <class Q> bool clipQuad(Q& q, const ScreenRect& c) {
    // Works for shapes and glyphs alike because both vary their coordinates evenly across the
    // quad. A shape's half sizes are left alone, so a cut panel keeps its true corners and gets no
    // new rounded ones at the cut. A quad that only touches the clip's edge counts as gone.
    const float nx0 = std::max(q.x0, c.x), ny0 = std::max(q.y0, c.y);
    const float nx1 = std::min(q.x1, c.right()), ny1 = std::min(q.y1, c.top());
    if (nx1 <= nx0 || ny1 <= ny0)
        return false;
    const auto at = [](float a0, float a1, float u0, float u1, float a) {
        return a1 > a0 ? u0 + (u1 - u0) * (a - a0) / (a1 - a0) : u0;
    };
    // Both corners are worked out before q changes, since they are measured against its old edges.
    // A quad from x 0 to 100 with u from 0 to 1, clipped at 25, starts at u 0.25.
    const Vec2 uv0{at(q.x0, q.x1, q.uv0.x, q.uv1.x, nx0), at(q.y0, q.y1, q.uv0.y, q.uv1.y, ny0)};
    const Vec2 uv1{at(q.x0, q.x1, q.uv0.x, q.uv1.x, nx1), at(q.y0, q.y1, q.uv0.y, q.uv1.y, ny1)};
    q.x0 = nx0;
    q.y0 = ny0;
    q.x1 = nx1;
    q.y1 = ny1;
    q.uv0 = uv0;
    q.uv1 = uv1;
    return true;
}

} // namespace

// The layout and text scale are set before anything is painted, because text and flush read them.
// Elements at zero alpha are skipped in all three passes.
void UiPainter::paint(World& world, int screenWidth, int screenHeight, std::vector<UiVertex>& out) {
    out.clear();
    layout_ = UiLayout::fit(screenWidth, screenHeight);
    textScale_ = world.system<TextScale>().scale;
    collectUi(world, elements_);
    const std::vector<UiElement>& ui = elements_;
    for (const UiElement& e : ui) {
        if (e.alpha <= 0.0f)
            continue;
        quads_.clear();
        paintElement(e);
        flush(e, out);
    }
    for (const UiElement& e : ui) {
        const auto* d = dynamic_cast<const Dropdown*>(e.widget);
        if (d == nullptr || !d->isOpen() || e.alpha <= 0.0f)
            continue;
        quads_.clear();
        paintOpenList(e);
        // A copy, so that lifting the clip leaves the gathered element as it was. The list still
        // takes the element's alpha and passes through its mesh effects.
        UiElement top = e;
        top.clipped = false; // an open list goes over everything, scroll lists included
        flush(top, out);
    }
    // The keys' focus: a bright frame just outside the control, over everything.
    if (const UiFocus* focus = world.findSystem<UiFocus>(); focus != nullptr && focus->shown())
        for (const UiElement& e : ui)
            if (e.widget == focus->focused() && e.alpha > 0.0f) {
                quads_.clear();
                const ScreenRect r = e.rect;
                const float w = kFocusWidth, gap = kFocusGap;
                // The two horizontal bars take the corners and the upright ones fit between them,
                // so nothing overlaps and a faded frame has no denser corners. A control 200 wide
                // gets bars 228 long: 200 plus 14 on either side. The frame skips the mesh
                // effects, so a button's gradient can't recolour it, but it keeps the element's
                // clip.
                rect(r.x - gap - w, r.y - gap - w, r.width + 2 * (gap + w), w, kFocus);
                rect(r.x - gap - w, r.top() + gap, r.width + 2 * (gap + w), w, kFocus);
                rect(r.x - gap - w, r.y - gap, w, r.height + 2 * gap, kFocus);
                rect(r.right() + gap, r.y - gap, w, r.height + 2 * gap, kFocus);
                flush(e, out, false);
                break;
            }
}

// Appends one rectangle, dropping empty or invisible ones, so callers may pass a zero width such
// as a slider's fill at 0. The quad grows by `soft` on every side to leave room for the fading
// edge, while the shape keeps the true half sizes. The radius is held to half the shorter side:
// 100 by 40 with radius 28 gets 20, a pill.
void UiPainter::rect(float x, float y, float w, float h, Color c, float radius, float soft) {
    if (w <= 0 || h <= 0 || c.a <= 0)
        return;
    const float hw = w * 0.5f, hh = h * 0.5f;
    quads_.push_back({x - soft,
                      y - soft,
                      x + w + soft,
                      y + h + soft,
                      {-hw - soft, -hh - soft},
                      {hw + soft, hh + soft},
                      c,
                      {hw, hh, std::min(radius, std::min(hw, hh)), soft},
                      UiVertex::Shape});
}

void UiPainter::text(std::string_view s, float size, const ScreenRect& box, TextAlign align,
                     Color c, bool shadow) {
    if (font_ == nullptr || s.empty() || c.a <= 0)
        return;
    layoutText(*font_, s, size, box.x, box.y, box.width, box.height, align, text_);
    const TextLayout* laid = &text_;
    if (textScale_ > 1.0f) {
        // Larger where it keeps to the box: no taller than the box (or the text at its size),
        // and not squeezed back to the box's width.
        layoutText(*font_, s, size * textScale_, box.x, box.y, box.width, box.height, align,
                   largerText_);
        // Say the text is 48 high at its own size in a box 60 high: a larger layout 60 high is
        // taken, one 72 high is not. Text already taller than its box may grow no taller than it
        // was.
        if (largerText_.height <= std::max(box.height, text_.height) &&
            largerText_.width >= text_.width) {
            laid = &largerText_;
            // The shadow's offset below is taken from the size, so it has to follow the layout
            // chosen.
            size *= textScale_;
        }
    }
    const TextLayout& t = *laid;
    if (shadow) {
        const float dx = size * 0.04f, dy = -size * 0.06f;
        const Color dark{0.0f, 0.0f, 0.03f, 0.65f * c.a};
        // All the shadows go in before the first letter, so no letter is darkened by its
        // neighbour's shadow. At size 50 they fall 2 to the right and 3 down, y running upwards.
        for (const GlyphQuad& g : t.quads)
            quads_.push_back({g.x0 + dx,
                              g.y0 + dy,
                              g.x1 + dx,
                              g.y1 + dy,
                              {g.u0, g.v1},
                              {g.u1, g.v0},
                              dark,
                              {0.1f, 0.12f, 0, 0},
                              UiVertex::Glyph});
    }
    // v1 goes with the lower edge y0, as the atlas's v runs against the screen's y.
    for (const GlyphQuad& g : t.quads)
        quads_.push_back(
            {g.x0, g.y0, g.x1, g.y1, {g.u0, g.v1}, {g.u1, g.v0}, c, {0, 0, 0, 0}, UiVertex::Glyph});
}

// Chooses the look by the widget's type; a type not handled here adds no quads, and flush then
// does nothing. Only sliders and drop-downs use `dim`: an image with a button shows its state
// through the button's colour, and text keeps its own.
void UiPainter::paintElement(const UiElement& e) {
    const ScreenRect r = e.rect;
    const float dim = e.interactable ? 1.0f : 0.5f;

    if (const auto* image = dynamic_cast<const Image*>(e.widget)) {
        Color c = image->color;
        const auto* button = image->gameObject().getComponent<Button>();
        const bool isButton = button != nullptr && button->enabled();
        if (isButton)
            c = mul(c, button->currentColor());
        // A part-filled image is a narrower shape from the left edge, not a cut one, so its right
        // end is rounded too. At zero fill nothing is drawn. The padlock ignores the fill and uses
        // the full width.
        const float w = r.width * std::clamp(image->fillAmount, 0.0f, 1.0f);
        const float small = std::min(w, r.height);
        if (image->sprite == "Circle" || image->sprite == "Knob") {
            rect(r.x, r.y, w, r.height, c, small * 0.5f);
        } else if (image->sprite == "Lock") {
            // A padlock: the shackle's bow and posts over a rounded body, all in the tint.
            const float body = r.height * 0.58f, post = r.width * 0.13f;
            const float sx = r.x + r.width * 0.2f, sw = r.width * 0.6f;
            rect(r.x, r.y, r.width, body, c, r.width * 0.12f);
            // The posts start inside the body and end where the bow's rounding begins. In a 100 by
            // 100 box the body is 58 high, the posts run from 46.4 to 87 and the bow from 74 to
            // 100.
            rect(sx, r.y + body * 0.8f, post, r.height - body * 0.8f - post, c);
            rect(sx + sw - post, r.y + body * 0.8f, post, r.height - body * 0.8f - post, c);
            rect(sx, r.y + r.height - post * 2, sw, post * 2, c, post);
        } else if (image->sprite == "Glow") {
            // The inset equals the softness, so the glow fades out just at the element's edge. At
            // 100 by 100 this is a disc 50 across with a fade of 25 around it.
            rect(r.x + small * 0.25f, r.y + small * 0.25f, w - small * 0.5f,
                 r.height - small * 0.5f, c, small * 0.25f, small * 0.25f);
        } else if (isButton || image->sprite == "Rounded") {
            const float radius = std::min(28.0f, small * 0.25f);
            // The rim is a whole lighter panel under a smaller one, so a see-through tint lets it
            // show in the middle as well. At 200 by 80 the radius is 20 outside and 16 inside,
            // which keeps the rim even round the corners.
            rect(r.x, r.y, w, r.height, towards(c, Color::white(), 0.45f), radius);
            rect(r.x + kRimWidth, r.y + kRimWidth, w - 2 * kRimWidth, r.height - 2 * kRimWidth, c,
                 radius - kRimWidth);
        } else {
            rect(r.x, r.y, w, r.height, c);
        }
    } else if (const auto* t = dynamic_cast<const Text*>(e.widget)) {
        text(t->text, t->fontSize, r, static_cast<TextAlign>(t->align), t->color);
    } else if (const auto* s = dynamic_cast<const Slider*>(e.widget)) {
        const bool horizontal = s->isHorizontal();
        const float v = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
        const float thick = (horizontal ? r.height : r.width) * 0.3f;
        // Sizes come from the side across the track. At 200 by 40 and value 0.25 the track is 12
        // thick and the knob 36 wide, centred 50 from the left; at either end of the range half
        // the knob hangs past the rectangle.
        const float knob = (horizontal ? r.height : r.width) * (s->isPressed() ? 1.05f : 0.9f);
        const Color track = faded(kTrack, dim), fill = faded(kFill, dim);
        float cx = 0, cy = 0;
        if (horizontal) {
            const float y = r.y + (r.height - thick) * 0.5f;
            rect(r.x, y, r.width, thick, track, thick * 0.5f);
            rect(r.x, y, r.width * v, thick, fill, thick * 0.5f);
            cx = r.x + r.width * v;
            cy = r.y + r.height * 0.5f;
        } else {
            const float x = r.x + (r.width - thick) * 0.5f;
            rect(x, r.y, thick, r.height, track, thick * 0.5f);
            rect(x, r.y, thick, r.height * v, fill, thick * 0.5f);
            cx = r.x + r.width * 0.5f;
            cy = r.y + r.height * v;
        }
        rect(cx - knob * 0.8f, cy - knob * 0.8f, knob * 1.6f, knob * 1.6f,
             faded(kFill, 0.25f * dim), knob * 0.8f, knob * 0.3f);
        rect(cx - knob * 0.5f, cy - knob * 0.5f, knob, knob, faded(kHandle, dim), knob * 0.5f);
        rect(cx - knob * 0.22f, cy - knob * 0.22f, knob * 0.44f, knob * 0.44f, fill, knob * 0.22f);
    } else if (const auto* d = dynamic_cast<const Dropdown*>(e.widget)) {
        const float radius = std::min(24.0f, r.height * 0.25f);
        rect(r.x, r.y, r.width, r.height, faded(kRim, dim), radius);
        rect(r.x + kRimWidth, r.y + kRimWidth, r.width - 2 * kRimWidth, r.height - 2 * kRimWidth,
             faded(d->isPressed() ? kPressed : kBox, dim), radius - kRimWidth);
        const float size = std::min(r.height * 0.45f, 44.0f);
        const int v = d->value();
        // A value outside the options leaves the box blank but for its arrow. The label stops a
        // square short of the right edge to leave the arrow room: in a 300 by 60 box it runs from
        // 24 to 240.
        if (v >= 0 && v < d->optionCount())
            text(d->options[static_cast<std::size_t>(v)], size,
                 {r.x + 24, r.y, r.width - 24 - r.height, r.height}, TextAlign::Left,
                 faded(kLabel, dim), false);
        text(d->isOpen() ? "\u25B2" : "\u25BC", size * 0.7f,
             {r.right() - r.height, r.y, r.height, r.height}, TextAlign::Centre, faded(kFill, dim),
             false);
    }
}

void UiPainter::paintOpenList(const UiElement& e) {
    // The cast is unchecked: call this only for an element whose widget is a Dropdown, as paint
    // does.
    const auto& d = static_cast<const Dropdown&>(*e.widget);
    const ScreenRect list = d.listRect();
    rect(list.x - kRimWidth, list.y - kRimWidth, list.width + 2 * kRimWidth,
         list.height + 2 * kRimWidth, kRim, 12.0f);
    rect(list.x, list.y, list.width, list.height, kListBack, 8.0f);
    for (int i = 0; i < d.optionCount(); ++i) {
        const ScreenRect o = d.optionRect(i);
        // Pressed is tested first, so pressing the option already chosen still shows.
        if (i == d.pressedOption())
            rect(o.x, o.y, o.width, o.height, kPressed, 8.0f);
        else if (i == d.value())
            rect(o.x, o.y, o.width, o.height, kChosen, 8.0f);
        text(d.options[static_cast<std::size_t>(i)], std::min(o.height * 0.45f, 44.0f),
             {o.x + 24, o.y, o.width - 48, o.height}, TextAlign::Left, kLabel, false);
    }
}

void UiPainter::flush(const UiElement& e, std::vector<UiVertex>& out, bool effects) {
    scratch_.clear();
    // Each quad is a copy, since clipping changes it.
    for (Quad q : quads_) {
        if (e.clipped && !clipQuad(q, e.clip))
            continue;
        const UiVertex bl{{q.x0, q.y0}, q.uv0, q.color, q.shape, q.kind};
        const UiVertex br{{q.x1, q.y0}, {q.uv1.x, q.uv0.y}, q.color, q.shape, q.kind};
        const UiVertex tr{{q.x1, q.y1}, q.uv1, q.color, q.shape, q.kind};
        const UiVertex tl{{q.x0, q.y1}, {q.uv0.x, q.uv1.y}, q.color, q.shape, q.kind};
        scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
    }
    if (scratch_.empty())
        return;
    // Effects run after clipping and before scaling, so they see only what is left of the element,
    // in reference pixels. The element's alpha is multiplied in afterwards, so colours an effect
    // sets still fade with it.
    if (effects)
        for (UiMeshEffect* fx : e.widget->gameObject().getComponents<UiMeshEffect>())
            if (fx->enabled())
                fx->modifyVertices(scratch_);
    const float s = layout_.scale;
    for (UiVertex v : scratch_) {
        v.position = layout_.referenceToScreen(v.position);
        v.color.a *= e.alpha;
        // A shape's offsets and sizes are lengths and must shrink or grow with its position: at
        // scale 0.5 a half width of 50 becomes 25. A glyph's are atlas coordinates and fractions,
        // which scaling would spoil.
        if (v.kind == UiVertex::Shape) {
            v.uv = v.uv * s;
            v.shape = {v.shape.x * s, v.shape.y * s, v.shape.z * s, v.shape.w * s};
        }
        out.push_back(v);
    }
}

} // namespace eng
