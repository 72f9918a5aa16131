// Sliders worked by touch: a tap jumps, a drag follows the finger along the long axis.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui_fixture.hpp"

namespace ruvu_test {
namespace {

using eng::ScreenRect;
using eng::TouchPhase;
using eng::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

// Wider than tall, so x decides: the fraction is (x - 140) / 800.
constexpr ScreenRect kHorizontal{140, 800, 800, 60}; // x 140..940
// Taller than wide, so y decides: the fraction is (y - 400) / 1000, growing upwards.
constexpr ScreenRect kVertical{500, 400, 80, 1000};  // y 400..1400

struct SliderCase {
    const char* name;
    ScreenRect rect;
    float minValue, maxValue;
    bool wholeNumbers;
    std::vector<Vec2> path; // begins at the first point, ends at the last
    float expected;
};

// Names the case in failure output.
std::ostream& operator<<(std::ostream& os, const SliderCase& c) {
    return os << c.name;
}

class SliderMapping : public testing::TestWithParam<SliderCase>, public UiHarness {
protected:
    void TearDown() override { endWorld(); }
};

// The finger's place along the longer side, as a fraction from 0 to 1, is stretched over the range
// from minValue to maxValue. A tap at x 340 gives (340 - 140) / 800 = 0.25.
TEST_P(SliderMapping, TheValueFollowsTheFingerAlongTheLongAxis) {
    const SliderCase& c = GetParam();
    auto& s = makeObject("Slider").addComponent<eng::Slider>();
    s.rect = c.rect;
    s.minValue = c.minValue;
    s.maxValue = c.maxValue;
    s.wholeNumbers = c.wholeNumbers;
    // Done after the range is set, so each case starts at its own low end. The case that begins
    // outside relies on this: its expected 0 means the slider did not move.
    s.setValueWithoutNotify(c.minValue);
    for (std::size_t i = 0; i < c.path.size(); ++i) {
        // A tap is a path of two equal points, one to begin and one to end. Only longer paths
        // contain a Moved.
        const TouchPhase phase = i == 0                  ? TouchPhase::Began
                                 : i + 1 < c.path.size() ? TouchPhase::Moved
                                                         : TouchPhase::Ended;
        frame({touch(0, c.path[i], phase)});
    }
    // The tolerance allows for float rounding in the mapping.
    EXPECT_NEAR(s.value(), c.expected, 1e-4f);
}

// Whole numbers round to the nearest, and halves to the even neighbour: x 340 maps to 2.5 and
// gives 2, while x 740 maps to 7.5 and gives 8. Past either end the value stops at the limit, so x
// 2000 on the range -80 to 0 gives 0. The short axis is ignored: ending at (340, 1500) still gives
// 0.25. On the vertical slider, y 1150 gives 750 / 1000 of 100, or 75.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderMapping,
    testing::Values(
        SliderCase{"tap_a_quarter", kHorizontal, 0, 1, false, {{340, 830}, {340, 830}}, 0.25f},
        SliderCase{"tap_the_right_end", kHorizontal, 0, 1, false, {{940, 830}, {940, 830}}, 1.0f},
        SliderCase{
            "drag_along", kHorizontal, 0, 1, false, {{140, 830}, {540, 830}, {740, 830}}, 0.75f},
        SliderCase{"drag_off_the_rect_ignores_the_cross_axis",
                   kHorizontal,
                   0,
                   1,
                   false,
                   {{540, 830}, {340, 1500}},
                   0.25f},
        SliderCase{"drag_past_the_right_end_clamps",
                   kHorizontal,
                   -80,
                   0,
                   false,
                   {{540, 830}, {2000, 830}},
                   0.0f},
        SliderCase{"drag_past_the_left_end_clamps",
                   kHorizontal,
                   -80,
                   0,
                   false,
                   {{540, 830}, {-300, 830}},
                   -80.0f},
        SliderCase{
            "whole_numbers_round", kHorizontal, 0, 10, true, {{436, 830}, {436, 830}}, 4.0f}, // 3.7
        SliderCase{"whole_numbers_round_down",
                   kHorizontal,
                   0,
                   10,
                   true,
                   {{412, 830}, {412, 830}},
                   3.0f}, // 3.4
        SliderCase{"whole_number_halves_go_to_even_down",
                   kHorizontal,
                   0,
                   10,
                   true,
                   {{340, 830}, {340, 830}},
                   2.0f}, // 2.5
        SliderCase{"whole_number_halves_go_to_even_up",
                   kHorizontal,
                   0,
                   10,
                   true,
                   {{740, 830}, {740, 830}},
                   8.0f}, // 7.5
        SliderCase{"vertical_runs_bottom_to_top",
                   kVertical,
                   0,
                   100,
                   false,
                   {{540, 1150}, {540, 1150}},
                   75.0f},
        SliderCase{"vertical_drag_below_clamps",
                   kVertical,
                   0,
                   100,
                   false,
                   {{540, 1150}, {900, 100}},
                   0.0f},
        SliderCase{"began_outside_does_nothing",
                   kHorizontal,
                   0,
                   1,
                   false,
                   {{540, 700}, {540, 830}, {740, 830}},
                   0.0f}),
    ByCaseName());

class SliderInput : public UiFixture {
protected:
    eng::Slider& slider() {
        auto& s = makeObject("Slider").addComponent<eng::Slider>();
        s.rect = kHorizontal;
        s.onValueChanged.addListener([this](float v) { heard.push_back(v); });
        return s;
    }
    // Every value the listener was told, in order; a repeated or missing call shows up as a wrong
    // length.
    std::vector<float> heard;
};

TEST_F(SliderInput, ListenersHearEachChangeOnce) {
    eng::Slider& s = slider();
    down({340, 830});
    EXPECT_THAT(heard, ElementsAre(0.25f));
    EXPECT_TRUE(s.isPressed());
    // A finger that rests maps to the same 0.25, so nothing is told again. The release further
    // down repeats the place of the last move and is silent too.
    frame({touch(0, {340, 830}, TouchPhase::Stationary)});
    moveTo({540, 830});
    up({540, 830});
    EXPECT_THAT(heard, ElementsAre(0.25f, 0.5f));
    EXPECT_FALSE(s.isPressed());
}

TEST_F(SliderInput, StaysPressedWhileDraggedOutsideItsRect) {
    eng::Slider& s = slider();
    down({540, 830});
    // Far above the top edge at 860. Unlike a button, a slider stays pressed when the finger
    // leaves its rectangle, so a drag need not keep to the narrow bar.
    moveTo({540, 1700});
    EXPECT_TRUE(s.isPressed());
    EXPECT_TRUE(ui().pointerOverUi(0));
}

TEST_F(SliderInput, ANonInteractableSliderDoesNotMove) {
    eng::Slider& s = slider();
    s.interactable = false;
    // On an interactable slider this would set 0.75 and be heard.
    tap({740, 830});
    EXPECT_THAT(heard, IsEmpty());

    s.interactable = true;
    down({340, 830});
    s.interactable = false;
    // The setting counts during a drag as well: the press had already set 0.25, and this move to
    // the place of 0.75 changes nothing.
    moveTo({740, 830});
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
}

} // namespace
} // namespace ruvu_test
