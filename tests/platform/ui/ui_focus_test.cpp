// The interface worked by keys and a pad: the focus moves to the nearest control each way,
// Enter presses it, Escape presses the button that goes back, and what a question's backdrop
// covers is out of reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_focus.hpp"
#include "ui_fixture.hpp"

namespace ruvu_test {
namespace {

using eng::Control;

// y grows upwards here, so the row at y 1500 is the top of the screen and Close at 300 the bottom.
// Middle, the slider and Close share the centre x 540, which makes the vertical moves between them
// unambiguous.
class UiFocusKeys : public UiFixture {
protected:
    // Three buttons in a row at the top, a slider below the middle one, a Close at the bottom.
    void SetUp() override {
        left = &button("Left", {100, 1500, 250, 130});
        middle = &button("Middle", {415, 1500, 250, 130});
        right = &button("Right", {730, 1500, 250, 130});
        slider = &makeObject("Volume").addComponent<eng::Slider>();
        slider->rect = {200, 1200, 680, 120};
        // Starting halfway leaves room to move the value both ways without meeting an end of the
        // range.
        slider->setValue(0.5f);
        close = &button("Close", {415, 300, 250, 130});
        close->goesBack = true;
    }
    // One frame with these controls pressed (by keys, so the focus shows).
    void press(std::initializer_list<Control> controls) {
        // A reference to the world's own input state, so what is set here is what the next step
        // reads.
        eng::Controls& c = world.input().controls;
        c.device = eng::InputDevice::Keys;
        c.pressed = 0;
        for (Control k : controls)
            c.pressed = static_cast<std::uint16_t>(c.pressed | eng::Controls::bit(k));
        // The pressed bits are cleared right after this step, so each call counts as one press and
        // a later bare step presses nothing.
        world.step(kFrame);
        c.pressed = 0;
    }
    const eng::Widget* focused() { return world.system<eng::UiFocus>().focused(); }

    eng::Button *left = nullptr, *middle = nullptr, *right = nullptr, *close = nullptr;
    eng::Slider* slider = nullptr;
};

TEST_F(UiFocusKeys, TheFocusStartsAtTheTopLeftAndMovesToTheNearestControlEachWay) {
    press({Control::Down});
    EXPECT_EQ(focused(), left) << "the first press only shows the focus";
    struct Step {
        Control key;
        const eng::Widget* to;
    };
    // Each step starts from the focus the previous one left, so the order matters. The second
    // Right from the right button and the last Up from the left one have nothing further that way
    // and must leave the focus in place rather than wrap round. Up from the slider picks the
    // middle button, whose centre is straight above.
    const Step steps[] = {
        {Control::Right, middle}, {Control::Right, right}, {Control::Right, right},
        {Control::Down, slider},  {Control::Down, close},  {Control::Up, slider},
        {Control::Up, middle},    {Control::Left, left},   {Control::Up, left},
    };
    for (const Step& s : steps) {
        press({s.key});
        EXPECT_EQ(focused(), s.to) << "after " << static_cast<int>(s.key);
    }
}

TEST_F(UiFocusKeys, EnterPressesTheFocusedButtonAndSidewaysMovesASlider) {
    // The first Right only brings the focus up on the left button; the second one moves it to the
    // middle.
    press({Control::Right});
    press({Control::Right});
    ASSERT_EQ(focused(), middle);
    press({Control::Confirm});
    EXPECT_EQ(clicks(*middle), 1);
    EXPECT_EQ(clicks(*left), 0);

    press({Control::Down});
    ASSERT_EQ(focused(), slider);
    // One press shifts the value by 0.1: 0.5 goes to 0.6, then two presses back give 0.4.
    press({Control::Right});
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    press({Control::Left});
    press({Control::Left});
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_EQ(focused(), slider) << "sideways on a slider moves its value, not the focus";
}

TEST_F(UiFocusKeys, EscapePressesTheButtonThatGoesBackAndABackdropHidesWhatItCovers) {
    // Back needs no focus on Close, nor any earlier press to show the focus.
    press({Control::Back});
    EXPECT_EQ(clicks(*close), 1);

    // A question over everything: only its own buttons are within reach.
    eng::GameObject& question = makeObject("Question");
    auto& backdrop = makeObject("Backdrop", &question).addComponent<eng::Image>();
    backdrop.rect = {0, 0, 1080, 1920};
    // The image has to be a raycast target to count as covering the controls beneath it.
    backdrop.raycastTarget = true;
    // No is created before Yes but lies to its right, so the focus landing on Yes below shows that
    // position decides, not the order of creation.
    eng::Button& no = button("No", {600, 900, 250, 130}, &question);
    eng::Button& yes = button("Yes", {230, 900, 250, 130}, &question);
    no.goesBack = true;
    world.step(kFrame);
    press({Control::Up});
    EXPECT_EQ(focused(), &yes) << "the focus leaves what the backdrop covers";
    // Nothing within the question lies above Yes, and the row of buttons at the top is covered, so
    // the focus stays.
    press({Control::Up});
    EXPECT_EQ(focused(), &yes);
    press({Control::Right});
    EXPECT_EQ(focused(), &no);
    press({Control::Back});
    EXPECT_EQ(clicks(no), 1);
    // The one click is from the Back before the question was opened.
    EXPECT_EQ(clicks(*close), 1) << "the covered Close is out of reach";
}

TEST_F(UiFocusKeys, ATouchHidesTheFocusAndKeysDoNothingThen) {
    press({Control::Right});
    ASSERT_TRUE(world.system<eng::UiFocus>().shown());
    // Set by hand because press() would switch the device back to keys. Confirm is down in the
    // same frame, with the left button last focused, and still must not click it.
    world.input().controls.device = eng::InputDevice::Touch;
    world.input().controls.pressed = eng::Controls::bit(Control::Confirm);
    world.step(kFrame);
    EXPECT_FALSE(world.system<eng::UiFocus>().shown());
    EXPECT_EQ(clicks(*left), 0);
}

} // namespace
} // namespace ruvu_test

namespace ruvu_test {
namespace {

class UiFocusLists : public UiFixture {
protected:
    // Same one-frame press as in the fixture above, but from a pad, so these tests also cover that
    // device.
    void press(Control k) {
        eng::Controls& c = world.input().controls;
        c.device = eng::InputDevice::Pad;
        c.pressed = eng::Controls::bit(k);
        world.step(kFrame);
        c.pressed = 0;
    }
    const eng::Widget* focused() { return world.system<eng::UiFocus>().focused(); }
};

TEST_F(UiFocusLists, DownScrollsAListToTheRowItFocusesAndADropDownTakesItsNextChoice) {
    // Six rows of 100 in a viewport of 300: the last three start out of sight.
    auto& list = makeObject("List").addComponent<eng::ScrollList>();
    // The viewport spans y 1000 to 1300. Rows 0 to 2 fill it, and row 5 starts at 700, 300 below
    // its lower edge.
    list.rect = {140, 1000, 800, 300};
    std::vector<eng::Button*> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(&button("Row" + std::to_string(i),
                               {190, 1200.0f - 100.0f * static_cast<float>(i), 700, 100},
                               &list.gameObject()));
    auto& choice = makeObject("Difficulty").addComponent<eng::Dropdown>();
    choice.rect = {290, 400, 500, 120};
    choice.options = {"Normal", "Hard", "Insane"};

    press(Control::Down);
    ASSERT_EQ(focused(), rows[0]);
    for (int i = 1; i < 6; ++i) {
        // Rows 3 to 5 can be reached only if the focus also considers rows outside the viewport
        // and scrolls to them.
        press(Control::Down);
        ASSERT_EQ(focused(), rows[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FLOAT_EQ(list.scrollOffset(), 300.0f) << "scrolled just far enough to show the last";
    press(Control::Confirm);
    EXPECT_EQ(clicks(*rows[5]), 1);

    // Row 5 is the last in the list, so Down now leaves it for the drop-down beneath.
    press(Control::Down);
    ASSERT_EQ(focused(), &choice);
    // Confirm steps through the choices directly: two presses go from 0 to 2, and a third wraps to
    // 0.
    press(Control::Confirm);
    press(Control::Confirm);
    EXPECT_EQ(choice.value(), 2);
    press(Control::Confirm);
    EXPECT_EQ(choice.value(), 0) << "from the last choice back to the first";
}

} // namespace
} // namespace ruvu_test
