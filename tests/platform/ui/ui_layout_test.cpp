// The reference layout fitted to real screens: uniform scale, centred, bars on the long side.
#include "platform/ui/ui_layout.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>

namespace ruvu_test {
namespace {

using eng::UiLayout;
using eng::Vec2;

// The expected fit for one window size: scale is the smaller of width / 1080 and height / 1920,
// and origin is half of what is left over on the other axis.
struct FitCase {
    const char* name;
    int width, height;
    float scale;
    Vec2 origin; // screen position of the reference bottom-left corner
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const FitCase& c) {
    return os << c.name;
}

class LetterboxTest : public testing::TestWithParam<FitCase> {};

TEST_P(LetterboxTest, ScalesUniformlyAndCentres) {
    const FitCase& c = GetParam();
    const UiLayout l = UiLayout::fit(c.width, c.height);
    EXPECT_NEAR(l.scale, c.scale, 1e-4f);
    EXPECT_NEAR(l.origin.x, c.origin.x, 1e-2f);
    EXPECT_NEAR(l.origin.y, c.origin.y, 1e-2f);

    // The reference screen fills one axis and sits in the middle of the other.
    const eng::ScreenRect v = l.viewport();
    // Left edge plus right edge equals the screen width only when both margins are equal. The same
    // holds vertically: on 1080 x 2400 the bottom is 240 and the top 2160, which add up to 2400.
    EXPECT_NEAR(v.x + v.right(), static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(v.y + v.top(), static_cast<float>(c.height), 1e-2f);
    EXPECT_TRUE(std::abs(v.width - static_cast<float>(c.width)) < 1e-2f ||
                std::abs(v.height - static_cast<float>(c.height)) < 1e-2f);
}

TEST_P(LetterboxTest, MapsPointsBothWays) {
    const FitCase& c = GetParam();
    // The last point lies outside the reference screen, so clamping in either direction would fail
    // here.
    for (Vec2 ref : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{540, 960}, Vec2{-50, 2000}}) {
        const Vec2 screen = eng::referenceToScreen(ref, c.width, c.height);
        EXPECT_NEAR(screen.x, c.origin.x + ref.x * c.scale, 1e-2f);
        EXPECT_NEAR(screen.y, c.origin.y + ref.y * c.scale, 1e-2f);
        const Vec2 back = eng::screenToReference(screen, c.width, c.height);
        EXPECT_NEAR(back.x, ref.x, 1e-2f);
        EXPECT_NEAR(back.y, ref.y, 1e-2f);
    }
}

// For the tablet, 1536 / 1080 is about 1.42 and 2048 / 1920 about 1.07, so the height decides; the
// width becomes 1152 and (1536 - 1152) / 2 gives 192. The odd window's 119.25 requires an origin
// that is not rounded to whole pixels.
INSTANTIATE_TEST_SUITE_P(
    Screens, LetterboxTest,
    testing::Values(FitCase{"reference", 1080, 1920, 1.0f, {0, 0}},
                    FitCase{"smaller_same_shape", 720, 1280, 2.0f / 3.0f, {0, 0}},
                    FitCase{"tall_phone", 1080, 2400, 1.0f, {0, 240}},
                    FitCase{"tablet", 1536, 2048, 2048.0f / 1920.0f, {192, 0}},
                    FitCase{"landscape_desktop", 1920, 1080, 0.5625f, {656.25f, 0}},
                    FitCase{"odd_window", 801, 1000, 1000.0f / 1920.0f, {119.25f, 0}}),
    ByCaseName());

TEST(Letterbox, RectanglesScaleWithTheScreen) {
    // The scale is 1 here, so the size stays and only the 240-pixel bottom bar moves y from 200 to
    // 440.
    const eng::ScreenRect r =
        eng::referenceRectToScreen(eng::ScreenRect{100, 200, 300, 400}, 1080, 2400);
    EXPECT_FLOAT_EQ(r.x, 100);
    EXPECT_FLOAT_EQ(r.y, 440);
    EXPECT_FLOAT_EQ(r.width, 300);
    EXPECT_FLOAT_EQ(r.height, 400);

    const UiLayout half = UiLayout::fit(540, 960);
    const eng::ScreenRect s = half.rectToScreen(eng::ScreenRect{100, 200, 300, 400});
    EXPECT_FLOAT_EQ(s.x, 50);
    EXPECT_FLOAT_EQ(s.height, 200);
    const eng::ScreenRect back = half.rectToReference(s);
    EXPECT_FLOAT_EQ(back.y, 200);
    EXPECT_FLOAT_EQ(back.width, 300);
}

// A scale of zero would make the way back to reference pixels divide by zero, so a size unusable
// on either axis has to give scale 1; y then stays 20.
TEST(Letterbox, AnEmptyWindowMapsAsTheReferenceScreen) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{1080, 0}, std::pair{-5, 1920}}) {
        const UiLayout l = UiLayout::fit(w, h);
        EXPECT_FLOAT_EQ(l.scale, 1.0f);
        const Vec2 p = l.screenToReference(Vec2{10, 20});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_FLOAT_EQ(p.y, 20);
    }
}

} // namespace
} // namespace ruvu_test
