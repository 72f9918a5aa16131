// The canvas's drawing buffer for the size it is shown at, and page points in its pixels,
// upright or turned with a phone held sideways.
#include "platform/backend/web/canvas_fit.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ruvu_test {
namespace {

using eng::CanvasBox;
using eng::PixelSize;
using eng::Vec2;

TEST(CanvasFit, BufferHasTheDevicePixelsUpToTheCap) {
    EXPECT_EQ(eng::drawingBufferSize(412, 915, 1.5, 2.0), (PixelSize{618, 1373}));
    EXPECT_EQ(eng::drawingBufferSize(412, 915, 2.625, 2.0), (PixelSize{824, 1830}));
    EXPECT_EQ(eng::drawingBufferSize(412, 915, 2.625, 0.0), (PixelSize{1082, 2402}));
}

// A side never falls below 1 pixel, and a ratio of 0 or NaN counts as 1.
TEST(CanvasFit, HiddenCanvasOrOddRatioStillGivesABuffer) {
    EXPECT_EQ(eng::drawingBufferSize(0, 0, 2.0, 2.0), (PixelSize{1, 1}));
    EXPECT_EQ(eng::drawingBufferSize(-5, 10, 1.0, 2.0), (PixelSize{1, 10}));
    EXPECT_EQ(eng::drawingBufferSize(400, 800, 0.0, 2.0), (PixelSize{400, 800}));
    EXPECT_EQ(eng::drawingBufferSize(400, 800, std::numeric_limits<double>::quiet_NaN(), 2.0),
              (PixelSize{400, 800}));
}

// Page y grows downwards and screen y upwards: at scale 2, y = 15 becomes 1830 - 30 = 1800.
TEST(CanvasFit, PagePointsBecomeBufferPixelsFromTheBottomLeft) {
    const CanvasBox box{0, 0, 412, 915};
    const PixelSize buffer{824, 1830};
    EXPECT_EQ(eng::pageToScreen(0, 0, box, buffer), (Vec2{0, 1830}));
    EXPECT_EQ(eng::pageToScreen(412, 915, box, buffer), (Vec2{824, 0}));
    EXPECT_EQ(eng::pageToScreen(100, 15, box, buffer), (Vec2{200, 1800}));
}

// The box's corner is taken off first: (110, 70) is (100, 50) inside it, doubled to (200, 100).
TEST(CanvasFit, ACanvasAwayFromTheCornerIsMeasuredFromItsOwnCorner) {
    const CanvasBox box{10, 20, 200, 100};
    const PixelSize buffer{400, 200};
    EXPECT_EQ(eng::pageToScreen(10, 20, box, buffer), (Vec2{0, 200}));
    EXPECT_EQ(eng::pageToScreen(110, 70, box, buffer), (Vec2{200, 100}));
}

// A movement has no origin, so y only changes sign. With a default box it keeps its length.
TEST(CanvasFit, MovementsScaleAndPointUp) {
    const CanvasBox box{0, 0, 412, 915};
    const PixelSize buffer{824, 1830};
    EXPECT_EQ(eng::pageDeltaToScreen(3, 4, box, buffer), (Vec2{6, -8}));
    EXPECT_EQ(eng::pageDeltaToScreen(1, 1, CanvasBox{}, buffer), (Vec2{1, -1}));
}

TEST(CanvasFit, APhoneHeldSidewaysTurnsTouchesWithThePicture) {
    // A 915 x 412 page showing the 412 x 915 portrait canvas a quarter turned.
    const PixelSize buffer{824, 1830};
    struct Case {
        int turn;
        double pageX, pageY;
        Vec2 screen;
    };
    const Case cases[] = {
        {1, 0, 0, {824, 1830}}, // top at the page's left: the page's corner is the top right
        {1, 915, 412, {0, 0}},  // and the opposite corner the bottom left
        {1, 100, 15, {794, 1630}},
        {-1, 0, 0, {0, 0}}, // top at the page's right: the corner is the bottom left
        {-1, 915, 412, {824, 1830}},
        {-1, 100, 15, {30, 200}},
    };
    for (const Case& c : cases) {
        const CanvasBox box{0, 0, 412, 915, c.turn};
        EXPECT_EQ(eng::pageToScreen(c.pageX, c.pageY, box, buffer), c.screen)
            << c.turn << " " << c.pageX << "," << c.pageY;
    }
    // A drag to the page's right goes down the picture turned one way, up it the other.
    EXPECT_EQ(eng::pageDeltaToScreen(1, 0, CanvasBox{0, 0, 412, 915, 1}, buffer), (Vec2{0, -2}));
    EXPECT_EQ(eng::pageDeltaToScreen(1, 0, CanvasBox{0, 0, 412, 915, -1}, buffer), (Vec2{0, 2}));
}

} // namespace
} // namespace ruvu_test
