// Drop-downs worked by touch: a tap opens the list, a tap on an option picks it, any other tap
// closes it without reaching what lies below.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.hpp"

namespace ruvu_test {
namespace {

using eng::ScreenRect;
using eng::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr ScreenRect kBox{240, 1200, 600, 100}; // options below: 1100, 1000, 900
constexpr Vec2 kOnBox{540, 1250};

Vec2 centre(const ScreenRect& r) {
    return r.centre();
}

class DropdownInput : public UiFixture {
protected:
    eng::Dropdown& dropdown(ScreenRect rect = kBox) {
        auto& d = makeObject("Difficulty").addComponent<eng::Dropdown>();
        d.rect = rect;
        d.options = {"Easy", "Normal", "Hard"};
        d.onValueChanged.addListener([this](int v) { picked.push_back(v); });
        return d;
    }
    // Every value the listeners were told, in order. All drop-downs made in a test share it, so an
    // empty list speaks for each of them.
    std::vector<int> picked;
};

TEST_F(DropdownInput, ATapOpensTheListBelowOnRelease) {
    eng::Dropdown& d = dropdown();
    down(kOnBox);
    // The press alone only shows as pressed; opening waits for the release.
    EXPECT_FALSE(d.isOpen());
    EXPECT_TRUE(d.isPressed());
    up(kOnBox);
    ASSERT_TRUE(d.isOpen());
    EXPECT_FLOAT_EQ(d.optionRect(0).y, 1100);
    EXPECT_FLOAT_EQ(d.optionRect(2).y, 900);
    EXPECT_FLOAT_EQ(d.optionRect(2).x, 240);
    EXPECT_FLOAT_EQ(d.optionRect(2).width, 600);
    // The list is the three options together, from 900 up to the box's lower edge at 1200.
    EXPECT_FLOAT_EQ(d.listRect().y, 900);
    EXPECT_FLOAT_EQ(d.listRect().height, 300);
    EXPECT_THAT(picked, IsEmpty());
}

TEST_F(DropdownInput, TappingAnOptionPicksItAndCloses) {
    eng::Dropdown& d = dropdown();
    tap(kOnBox);
    down(centre(d.optionRect(2)));
    EXPECT_EQ(d.pressedOption(), 2);
    EXPECT_TRUE(ui().pointerOverUi(0));
    up(centre(d.optionRect(2)));
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.value(), 2);
    EXPECT_THAT(picked, ElementsAre(2));
    // -1 stands for no option being held.
    EXPECT_EQ(d.pressedOption(), -1);

    // Picking the option already chosen closes the list and tells no one.
    tap(kOnBox);
    tap(centre(d.optionRect(2)));
    EXPECT_FALSE(d.isOpen());
    EXPECT_THAT(picked, ElementsAre(2));
}

TEST_F(DropdownInput, SlidingOffAnOptionPicksNothing) {
    eng::Dropdown& d = dropdown();
    tap(kOnBox);
    down(centre(d.optionRect(1)));
    // The press does not pass from option 1 to option 2, so lifting there picks neither.
    moveTo(centre(d.optionRect(2)));
    EXPECT_EQ(d.pressedOption(), -1);
    up(centre(d.optionRect(2)));
    EXPECT_THAT(picked, IsEmpty());
    // The touch began on the list, so its release is not a tap elsewhere and does not close it.
    EXPECT_TRUE(d.isOpen());
}

TEST_F(DropdownInput, ATapElsewhereClosesTheListAndGoesNoFurther) {
    eng::Button& below = button("Below", {240, 500, 600, 200});
    eng::Button& underList = button("UnderList", {240, 900, 600, 100});
    eng::Dropdown& d = dropdown();
    // Starts at 1 without telling the listener, so the later pick of option 2 is a real change and
    // the only entry in picked.
    d.setValueWithoutNotify(1);

    tap(kOnBox);
    // The press itself closes the list and is used up by that. The touch stays the interface's, so
    // its release does not click the button below.
    down({540, 600});
    EXPECT_FALSE(d.isOpen());
    EXPECT_TRUE(ui().pointerOverUi(0));
    up({540, 600});
    EXPECT_EQ(clicks(below), 0);

    // The open list lies over the button beneath it.
    tap(kOnBox);
    // y 950 is inside option 2, which spans 900 to 1000, and inside the button too. The option
    // wins and becomes the value.
    tap({540, 950});
    EXPECT_EQ(clicks(underList), 0);
    EXPECT_EQ(d.value(), 2);
    tap({540, 950});
    EXPECT_EQ(clicks(underList), 1) << "closed again, the button is reachable";

    // Tapping the drop-down itself while open closes it.
    tap(kOnBox);
    tap(kOnBox);
    EXPECT_FALSE(d.isOpen());
    EXPECT_THAT(picked, ElementsAre(2));
}

TEST_F(DropdownInput, NearTheBottomTheListOpensAbove) {
    eng::Dropdown& d = dropdown({240, 150, 600, 100});
    // Three options of 80 need 240, but only 150 is free below the box. The list therefore starts
    // at the box's top edge, 250, and option 0 sits highest at 250 + 2 * 80 = 410.
    d.itemHeight = 80;
    tap({540, 200});
    ASSERT_TRUE(d.isOpen());
    EXPECT_FLOAT_EQ(d.optionRect(0).y, 410); // top first: 410, 330, 250
    EXPECT_FLOAT_EQ(d.optionRect(2).y, 250);
    EXPECT_FLOAT_EQ(d.optionRect(2).height, 80);
    tap(centre(d.optionRect(0)));
    EXPECT_THAT(picked, IsEmpty()) << "option 0 was already the value";
    EXPECT_FALSE(d.isOpen());
}

TEST_F(DropdownInput, OnlyOneListIsOpenAndAHiddenDropdownCloses) {
    eng::Dropdown& first = dropdown();
    eng::Dropdown& second = dropdown({240, 1600, 600, 100});
    tap(kOnBox);
    tap({540, 1650}); // closes the first list, nothing more
    EXPECT_FALSE(first.isOpen());
    EXPECT_FALSE(second.isOpen());
    tap({540, 1650});
    EXPECT_TRUE(second.isOpen());

    second.gameObject().setActive(false);
    // Already closed here, with no frame run since the object was hidden.
    EXPECT_FALSE(second.isOpen());
    tap(kOnBox);
    EXPECT_TRUE(first.isOpen());
    first.interactable = false;
    // The value is still 0, so picking option 1 would have reached the listener. With the
    // drop-down not interactable, the tap closes the list and picks nothing.
    tap(centre(first.optionRect(1)));
    EXPECT_FALSE(first.isOpen());
    EXPECT_THAT(picked, IsEmpty());
}

} // namespace
} // namespace ruvu_test
