// The canvas's drawing buffer for the size it is shown at, and page points in its pixels.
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

} // namespace
} // namespace ruvu_test
