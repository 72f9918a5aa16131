/*
 * Paints small widget trees into a list of vertices and checks positions, colours and drawing
 * order without a window. Each test builds its widgets in the fixture's world, calls paint for a
 * screen size, and finds a widget again in the flat list by its colour. Widget rectangles are
 * given in pixels of a 1080 by 1920 reference screen, and the vertices come out in pixels of the
 * screen asked for. Later vertices are drawn over earlier ones, so the tests of overlap look at
 * the order in the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/render/font.hpp"
#include "platform/render/ui_draw.hpp"
#include "platform/ui/widgets.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::UiVertex;

// Starts inside out, so the first point added sets all four sides. A box that received no point
// keeps x1 at -1e9, and the tests read x1 < 0 as nothing drawn.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(eng::Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

class UiPaintTest : public SceneFixture {
protected:
    // Starts from an empty list at each call, so every result is one whole frame. Without a font
    // no text is drawn.
    std::vector<UiVertex> paint(int w = 1080, int h = 1920, const eng::Font* font = nullptr) {
        std::vector<UiVertex> out;
        eng::UiPainter(font).paint(world, w, h, out);
        return out;
    }
    eng::Image& image(const char* name, eng::ScreenRect r, eng::Color c,
                      eng::GameObject* parent = nullptr) {
        auto& i = makeObject(name, parent).addComponent<eng::Image>();
        i.rect = r;
        i.color = c;
        return i;
    }
    // Allows a small difference because tints and fades are products of floats.
    static bool sameColor(eng::Color a, eng::Color b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f &&
               std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
    }
    // Matches by colour alone, so widgets that a test wants to tell apart need different colours.
    static Box boxOf(const std::vector<UiVertex>& v, eng::Color c) {
        Box b;
        for (const UiVertex& x : v)
            if (sameColor(x.color, c))
                b.add(x.position);
        return b;
    }
};

TEST_F(UiPaintTest, ReferenceScreenIsFittedAndCentredOnEveryScreen) {
    const eng::Color red{1, 0, 0, 1};
    image("Full", {0, 0, 1080, 1920}, red);
    struct Case {
        int w, h;
        Box expected;
    } cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},
        {540, 960, {0, 0, 540, 960}},
        {1920, 1080, {656.25f, 0, 1263.75f, 1080}}, // bars on the sides
        {1080, 2400, {0, 240, 1080, 2160}},         // a tall phone: bars above and below
    };
    // The scale is the smaller of the two ratios. For 1920 by 1080 that is 1080 / 1920 = 0.5625,
    // so the width is 607.5 and each side bar (1920 - 607.5) / 2 = 656.25. For 1080 by 2400 it is
    // 1, which leaves 240 above and below.
    for (const Case& c : cases) {
        const Box b = boxOf(paint(c.w, c.h), red);
        EXPECT_NEAR(b.x0, c.expected.x0, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(b.y0, c.expected.y0, 0.01f);
        EXPECT_NEAR(b.x1, c.expected.x1, 0.01f);
        EXPECT_NEAR(b.y1, c.expected.y1, 0.01f);
    }
}

TEST_F(UiPaintTest, PanelFadesMultiplyAndHiddenWidgetsAreNotDrawn) {
    eng::GameObject& outer = makeObject("Outer");
    outer.addComponent<eng::PanelAlpha>().alpha = 0.5f;
    eng::GameObject& inner = makeObject("Inner", &outer);
    inner.addComponent<eng::PanelAlpha>().alpha = 0.5f;
    image("Faded", {0, 0, 10, 10}, {0, 1, 0, 0.8f}, &inner);
    image("Off", {0, 0, 10, 10}, {0, 0, 1, 1}).gameObject().setActive(false);
    image("Disabled", {0, 0, 10, 10}, {1, 1, 0, 1}).setEnabled(false);
    eng::GameObject& gone = makeObject("Gone");
    gone.addComponent<eng::PanelAlpha>().alpha = 0.0f;
    image("Invisible", {0, 0, 10, 10}, {1, 0, 1, 1}, &gone);

    const auto v = paint();
    // Two triangles, which is the one faded image. The inactive, the disabled and the fully
    // transparent ones add no vertices at all.
    ASSERT_EQ(v.size(), 6u);
    for (const UiVertex& x : v)
        EXPECT_FLOAT_EQ(x.color.a, 0.8f * 0.25f);
}

TEST_F(UiPaintTest, ButtonsAreTintedByTheirState) {
    eng::GameObject& o = makeObject("Song1");
    auto& img = o.addComponent<eng::Image>();
    img.rect = {100, 100, 200, 100};
    img.color = {0.2f, 0.4f, 0.8f, 1.0f};
    auto& button = o.addComponent<eng::Button>();
    button.rect = img.rect;
    button.colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};

    const eng::Color normal = img.color;
    // The image's colour times the disabled tint, channel by channel: 0.2 * 0.5 = 0.1, and so on,
    // alpha included.
    const eng::Color disabled{0.1f, 0.2f, 0.4f, 0.5f};
    EXPECT_GT(boxOf(paint(), normal).x1, 0.0f);
    button.interactable = false;
    const auto v = paint();
    // Nothing may be left in the normal colour once the button is disabled.
    EXPECT_LT(boxOf(v, normal).x1, 0.0f);
    const Box fill = boxOf(v, disabled);
    // The fill sits inside its rim.
    EXPECT_GT(fill.x0, 100.0f);
    EXPECT_LT(fill.x1, 300.0f);
}

TEST_F(UiPaintTest, SliderHandleSitsAtItsValue) {
    auto& s = makeObject("MusicSlider").addComponent<eng::Slider>();
    s.rect = {140, 780, 800, 50};
    // The handle's colour as the painter draws it; the test finds the handle by it, so the two
    // must stay the same.
    const eng::Color handle{0.95f, 0.97f, 1.0f, 1.0f};
    for (float v : {0.0f, 0.25f, 1.0f}) {
        s.setValueWithoutNotify(v);
        const Box b = boxOf(paint(), handle);
        // The centre of the handle runs over the full width of the slider: at 0.25 it is 140 + 200
        // = 340. Its height is the slider's middle, 780 + 25 = 805.
        EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 140 + 800 * v, 0.01f) << v;
        EXPECT_NEAR((b.y0 + b.y1) * 0.5f, 805, 0.01f);
    }
}

TEST_F(UiPaintTest, ScrollListContentIsClippedToTheList) {
    eng::GameObject& list = makeObject("List");
    list.addComponent<eng::ScrollList>().rect = {0, 500, 1080, 400};
    const eng::Color c{0.3f, 0.3f, 0.3f, 1};
    image("Row", {100, 300, 200, 400}, c, &list); // half below the list
    image("Hidden", {100, 0, 200, 100}, {0.6f, 0.6f, 0.6f, 1}, &list);
    const auto v = paint();
    const Box b = boxOf(v, c);
    // The row covers 300 to 700 and the list starts at 500, so the row is cut there and keeps its
    // own top. The second image ends at 100 and disappears altogether.
    EXPECT_FLOAT_EQ(b.y0, 500.0f);
    EXPECT_FLOAT_EQ(b.y1, 700.0f);
    EXPECT_LT(boxOf(v, {0.6f, 0.6f, 0.6f, 1}).x1, 0.0f);
}

TEST_F(UiPaintTest, OpenDropDownListGoesOverEverything) {
    auto& d = makeObject("Language").addComponent<eng::Dropdown>();
    d.rect = {140, 1000, 800, 100};
    d.options = {"English", "Fran\xC3\xA7"
                            "ais"};
    // Made after the dropdown and as large as the screen, so it would cover the open list if
    // widgets were drawn simply in the order they were made.
    image("Later", {0, 0, 1080, 1920}, {0.5f, 0.1f, 0.1f, 1});
    d.show();
    const auto v = paint();
    const auto later = std::find_if(v.begin(), v.end(), [](const UiVertex& x) {
        return std::abs(x.color.r - 0.5f) < 1e-4f && std::abs(x.color.g - 0.1f) < 1e-4f;
    });
    // Checked before the loop below, which steps six vertices on from here.
    ASSERT_NE(later, v.end());
    // Something of the list (its back) is drawn after the full-screen image, below the box.
    Box after;
    // Skips the image's own two triangles; what follows was drawn on top of it.
    for (auto it = later + 6; it != v.end(); ++it)
        after.add(it->position);
    // Two options of 100 each reach from the box's lower edge at 1000 down to 800.
    EXPECT_LE(after.y0, 1000.0f - 200.0f + 1e-3f);
    EXPECT_GE(after.y1, 1000.0f - 1e-3f);
}

// Paints everything it is given one colour and records where the vertices were.
class Tint : public eng::UiMeshEffect {
public:
    // Grows with each call and is never reset, so it describes a single frame only if paint is
    // called once.
    Box seen;
    void modifyVertices(std::vector<UiVertex>& vertices) override {
        for (UiVertex& v : vertices) {
            seen.add(v.position);
            v.color = {0, 1, 1, 1};
        }
    }
};

TEST_F(UiPaintTest, MeshEffectsSeeReferencePixelsAndChangeTheVertices) {
    auto& img = image("Gradient", {100, 200, 300, 400}, {1, 1, 1, 1});
    auto& fx = img.gameObject().addComponent<Tint>();
    const auto v = paint(540, 960);
    // The screen is half the reference size, yet the effect must see the rectangle as it was set:
    // x from 100, and y up to 200 + 400 = 600.
    EXPECT_FLOAT_EQ(fx.seen.x0, 100.0f);
    EXPECT_FLOAT_EQ(fx.seen.y1, 600.0f);
    ASSERT_FALSE(v.empty());
    for (const UiVertex& x : v)
        EXPECT_FLOAT_EQ(x.color.g, 1.0f);
    EXPECT_FLOAT_EQ(boxOf(v, {0, 1, 1, 1}).x0, 50.0f); // then scaled to the screen
}

TEST_F(UiPaintTest, TextBecomesGlyphsWithAShadowBehind) {
    if (!std::filesystem::exists(eng::defaultFontPath()))
        GTEST_SKIP() << "no font";
    const auto font = eng::Font::fromFile(eng::defaultFontPath());
    auto& t = makeObject("Title").addComponent<eng::Text>();
    t.rect = {90, 1500, 900, 160};
    // Five bytes but three letters, so the vertex count below also shows that the text was
    // decoded.
    t.text = "\xC3\x89t\xC3\xA9"; // "Été"
    t.fontSize = 96;
    t.color = {1, 0.9f, 0.3f, 1};
    const auto v = paint(1080, 1920, font.get());
    ASSERT_EQ(v.size(), 2u * 3u * 6u); // three letters, each with a shadow
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].kind, UiVertex::Glyph);
        // The shadows fill the first half of the list and so lie behind the letters. They are told
        // apart by red, which is 1 in the text's own colour.
        const bool shadow = i < v.size() / 2;
        EXPECT_EQ(v[i].color.r < 0.5f, shadow) << i;
    }
    EXPECT_TRUE(UiPaintTest::paint(1080, 1920, nullptr).empty()); // no font, no text, no crash
}

} // namespace
