// Buttons worked by touch: when they click, which one a touch lands on, and which touches the
// interface keeps from the game.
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
using eng::WidgetState;

// The strip from x 400 to 500 belongs to neither button, so no touch can hit both.
constexpr ScreenRect kLeft{100, 100, 300, 200};  // centre (250, 200)
constexpr ScreenRect kRight{500, 100, 300, 200}; // centre (650, 200)
constexpr Vec2 kOnLeft{250, 200};
constexpr Vec2 kOnRight{650, 200};
// Well above both buttons, whose top edges are at y 300.
constexpr Vec2 kNowhere{540, 1500};

// A finger's path: the first point begins, the last ends (or cancels) the touch.
struct Gesture {
    const char* name;
    // Needs at least two points: with one, the touch would begin and not end.
    std::vector<Vec2> path;
    bool cancelled;
    int leftClicks, rightClicks;
};

// GoogleTest prints a parameter through this, so a failure shows the case name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Gesture& g) {
    return os << g.name;
}

// TestWithParam already brings in testing::Test, so the harness is mixed in beside it and the
// world is ended by hand in TearDown.
class ButtonGesture : public testing::TestWithParam<Gesture>, public UiHarness {
protected:
    void TearDown() override { endWorld(); }
};

// Plays one frame per point and compares the click counts at the end. In slide_off the finger
// begins at (250, 200), moves to (250, 400) and ends there, above the top edge at 300, so neither
// button counts a click.
TEST_P(ButtonGesture, ClicksOnlyWhenReleasedOverTheButtonItBeganOn) {
    const Gesture& g = GetParam();
    eng::Button& left = button("Left", kLeft);
    eng::Button& right = button("Right", kRight);
    for (std::size_t i = 0; i < g.path.size(); ++i) {
        // The first point is tested before the last, so index 0 begins the touch whatever the
        // length. Three points give Began, Moved, Ended.
        const TouchPhase phase = i == 0                  ? TouchPhase::Began
                                 : i + 1 < g.path.size() ? TouchPhase::Moved
                                 : g.cancelled           ? TouchPhase::Canceled
                                                         : TouchPhase::Ended;
        frame({touch(0, g.path[i], phase)});
        // The totals below cannot tell a click on the press from one on the release, so the press
        // frame is checked by itself.
        if (phase == TouchPhase::Began) {
            EXPECT_EQ(clicks(left) + clicks(right), 0) << "no click on the press";
        }
    }
    EXPECT_EQ(clicks(left), g.leftClicks);
    EXPECT_EQ(clicks(right), g.rightClicks);
    // One frame without touches: neither an ended nor a cancelled touch may leave a button
    // pressed.
    stepFrames(1);
    EXPECT_FALSE(left.isPressed());
    EXPECT_FALSE(right.isPressed());
}

// The wobble's middle points, (130, 120) and (390, 290), lie just inside opposite corners of a
// button spanning 100 to 400 by 100 to 300. Sliding off and back still clicks, because the press
// stays tied to the button it began on.
INSTANTIATE_TEST_SUITE_P(
    Paths, ButtonGesture,
    testing::Values(
        Gesture{"tap", {kOnLeft, kOnLeft}, false, 1, 0},
        Gesture{"wobble_inside", {kOnLeft, {130, 120}, {390, 290}, {260, 210}}, false, 1, 0},
        Gesture{"slide_off", {kOnLeft, {250, 400}, {250, 400}}, false, 0, 0},
        Gesture{"slide_off_and_back", {kOnLeft, {250, 400}, kOnLeft}, false, 1, 0},
        Gesture{"release_on_another_button", {kOnLeft, kOnRight}, false, 0, 0},
        Gesture{"cancelled_over_it", {kOnLeft, kOnLeft}, true, 0, 0},
        Gesture{"began_outside", {kNowhere, kOnLeft, kOnLeft}, false, 0, 0}),
    ByCaseName());

class ButtonInput : public UiFixture {};

TEST_F(ButtonInput, PressedOnlyWhileTheFingerIsOverIt) {
    eng::Button& b = button("B", kLeft);
    EXPECT_EQ(b.state(), WidgetState::Normal);
    down(kOnLeft);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.state(), WidgetState::Pressed);
    EXPECT_EQ(b.currentColor(), b.colors.pressedColor);
    // Above the top edge at 300. The pressed look goes, but the button keeps its claim on the
    // touch, so returning presses it again and the release clicks.
    moveTo({250, 600});
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.currentColor(), b.colors.normalColor);
    moveTo(kOnLeft);
    EXPECT_TRUE(b.isPressed());
    up(kOnLeft);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(clicks(b), 1);
}

// What a touch can press is settled where it begins. A finger that arrives later gets the
// highlight alone, and its release does not click.
TEST_F(ButtonInput, AFingerThatDidNotPressItOnlyHighlightsIt) {
    eng::Button& b = button("B", kLeft);
    down(kNowhere);
    moveTo(kOnLeft);
    EXPECT_TRUE(b.isHighlighted());
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.currentColor(), b.colors.highlightedColor);
    up(kOnLeft);
    EXPECT_FALSE(b.isHighlighted());
    EXPECT_EQ(clicks(b), 0);
}

TEST_F(ButtonInput, ADisabledButtonNeverClicks) {
    eng::Button& b = button("B", kLeft);
    b.interactable = false;
    // This tap and the held press after it are both covered by the single click count at the end.
    tap(kOnLeft);
    down(kOnLeft);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.state(), WidgetState::Disabled);
    EXPECT_EQ(b.currentColor(), b.colors.disabledColor);
    // Enabled while held: the press began on nothing that could take it.
    b.interactable = true;
    up(kOnLeft);
    EXPECT_EQ(clicks(b), 0);
    // A disabled button did not claim the press, so the touch does not count as the interface's
    // even in its last frame.
    EXPECT_FALSE(ui().pointerOverUi(0));
}

// Being interactable matters at the release too, not just at the press.
TEST_F(ButtonInput, DisabledBetweenPressAndReleaseDoesNotClick) {
    eng::Button& b = button("B", kLeft);
    down(kOnLeft);
    b.interactable = false;
    up(kOnLeft);
    EXPECT_EQ(clicks(b), 0);
}

TEST_F(ButtonInput, TheTopmostButtonTakesTheTouch) {
    // Drawing order: roots in creation order, each object before its children.
    eng::GameObject& first = makeObject("First");
    eng::Button& under = button("Under", kLeft, &first);
    eng::GameObject& second = makeObject("Second");
    eng::Button& over = button("Over", kLeft, &second);
    // Made last, but inside the first root, so drawn below the second root.
    eng::Button& late = button("Late", kLeft, &first);
    // The drawing order is First, Under, Late, Second, Over, so Over takes the touch although Late
    // was made after it.
    tap(kOnLeft);
    EXPECT_EQ(clicks(over), 1);
    EXPECT_EQ(clicks(under), 0);
    EXPECT_EQ(clicks(late), 0);

    // A child is drawn over its parent.
    eng::Button& child = button("Child", kLeft, &over.gameObject());
    tap(kOnLeft);
    EXPECT_EQ(clicks(child), 1);
    // Counts run on through the test: this is still the click from the first tap.
    EXPECT_EQ(clicks(over), 1);

    // Hidden objects catch nothing; the touch goes to what is below.
    second.setActive(false);
    // Over and Child are hidden along with Second. Of the two buttons left, Late is drawn after
    // Under and so lies on top.
    tap(kOnLeft);
    EXPECT_EQ(clicks(late), 1);
    EXPECT_EQ(clicks(under), 0);
}

TEST_F(ButtonInput, ABackdropBlocksWhatIsBelowAndALabelPassesItOn) {
    eng::Button& b = button("B", kLeft);
    auto& label = makeObject("Label", &b.gameObject()).addComponent<eng::Text>();
    label.rect = kLeft;
    // This makes the label itself the thing hit, since a child is drawn over its parent.
    label.raycastTarget = true;
    tap(kOnLeft);
    EXPECT_EQ(clicks(b), 1) << "a label on the button hands the touch to the button";

    // A root made after the button, so it lies on top, with raycastTarget left at its default.
    auto& plainText = makeObject("Caption").addComponent<eng::Text>();
    plainText.rect = kLeft;
    tap(kOnLeft);
    EXPECT_EQ(clicks(b), 2) << "text is not a target unless asked";

    auto& backdrop = makeObject("Modal").addComponent<eng::Image>();
    // Covers the whole reference screen. With no button as its parent it has nobody to hand the
    // touch to, so nothing clicks, yet the touch counts as the interface's.
    backdrop.rect = {0, 0, 1080, 1920};
    backdrop.raycastTarget = true;
    down(kOnLeft);
    EXPECT_TRUE(ui().pointerOverUi(0));
    up(kOnLeft);
    EXPECT_EQ(clicks(b), 2);
}

// Three ways to turn a panel off, and one where the PanelAlpha component itself is disabled and
// its settings must stop counting.
enum class PanelSetting { NotInteractable, NoRaycasts, FadedOut, Disabled };

struct PanelCase {
    const char* name;
    PanelSetting setting;
    bool topClicks; // the button on the panel, over another one
};

std::ostream& operator<<(std::ostream& os, const PanelCase& c) {
    return os << c.name;
}

class PanelAlphaInput : public testing::TestWithParam<PanelCase>, public UiHarness {
protected:
    void TearDown() override { endWorld(); }
};

TEST_P(PanelAlphaInput, ATurnedOffPanelLetsTouchesThroughToWhatIsBelow) {
    const PanelCase& c = GetParam();
    eng::Button& below = button("Below", kLeft);
    eng::GameObject& panel = makeObject("Panel");
    auto& group = panel.addComponent<eng::PanelAlpha>();
    // The extra level shows that the group's settings reach buttons deeper than its direct
    // children.
    eng::GameObject& inner = makeObject("Inner", &panel);
    eng::Button& top = button("Top", kLeft, &inner);
    switch (c.setting) {
    case PanelSetting::NotInteractable:
        group.interactable = false;
        break;
    case PanelSetting::NoRaycasts:
        group.blocksRaycasts = false;
        break;
    case PanelSetting::FadedOut:
        group.alpha = 0.0f;
        break;
    case PanelSetting::Disabled:
        // Set before the component is disabled, so the case would fail if a disabled component
        // still had a say.
        group.interactable = false;
        group.setEnabled(false);
        break;
    }
    tap(kOnLeft);
    // Both buttons share one rectangle, and exactly one of them gets the tap.
    EXPECT_EQ(clicks(top), c.topClicks ? 1 : 0);
    EXPECT_EQ(clicks(below), c.topClicks ? 0 : 1);
    // Only the non-interactable group puts the button in the disabled state. Without raycasts or
    // faded out, it lets touches through but is not disabled.
    EXPECT_EQ(top.state() == WidgetState::Disabled, c.setting == PanelSetting::NotInteractable);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PanelAlphaInput,
    testing::Values(PanelCase{"not_interactable", PanelSetting::NotInteractable, false},
                    PanelCase{"no_raycasts", PanelSetting::NoRaycasts, false},
                    PanelCase{"faded_out", PanelSetting::FadedOut, false},
                    PanelCase{"panel_component_disabled", PanelSetting::Disabled, true}),
    ByCaseName());

TEST_F(ButtonInput, TouchesOnTheInterfaceAreReportedUntilTheFrameAfterTheyEnd) {
    button("B", kLeft);
    down(kOnLeft, 3);
    EXPECT_TRUE(ui().pointerOverUi(3));
    moveTo({250, 900}, 3); // slid off: still the interface's touch
    EXPECT_TRUE(ui().pointerOverUi(3));
    up({250, 900}, 3);
    EXPECT_TRUE(ui().pointerOverUi(3)) << "the game reads the ending touch in this frame too";
    // A frame without finger 3, after which it is no longer reported.
    stepFrames(1);
    EXPECT_FALSE(ui().pointerOverUi(3));
    EXPECT_FALSE(ui().anyPointerOverUi());

    // A steering finger stays the game's even when it crosses a button.
    down(kNowhere, 4);
    moveTo(kOnLeft, 4);
    EXPECT_FALSE(ui().pointerOverUi(4));
}

TEST_F(ButtonInput, FingersAreTrackedApart) {
    eng::Button& left = button("Left", kLeft);
    eng::Button& right = button("Right", kRight);
    frame({touch(1, kOnLeft, TouchPhase::Began), touch(2, kNowhere, TouchPhase::Began)});
    EXPECT_TRUE(ui().pointerOverUi(1));
    EXPECT_FALSE(ui().pointerOverUi(2));
    // Finger 1 is repeated as Stationary because a finger missing from a frame loses its press.
    frame({touch(1, kOnLeft, TouchPhase::Stationary), touch(2, kOnRight, TouchPhase::Moved)});
    frame({touch(1, kOnLeft, TouchPhase::Stationary), touch(2, kOnRight, TouchPhase::Ended)});
    // Finger 2 was lifted over the right button but began on empty ground.
    EXPECT_EQ(clicks(right), 0);
    EXPECT_TRUE(left.isPressed());
    frame({touch(1, kOnLeft, TouchPhase::Ended)});
    EXPECT_EQ(clicks(left), 1);
}

TEST_F(ButtonInput, AFingerThatVanishesWithoutEndingDoesNotClick) {
    eng::Button& b = button("B", kLeft);
    down(kOnLeft);
    stepFrames(1); // no touches at all
    EXPECT_FALSE(b.isPressed());
    EXPECT_FALSE(ui().pointerOverUi(0));
    // The press was dropped in the frame without touches, so this release has nothing to click.
    up(kOnLeft);
    EXPECT_EQ(clicks(b), 0);

    // A new press of the same finger starts afresh.
    down(kOnRight);
    // A second Began with no end between. No button lies at kOnRight in this test, and the new
    // press on B replaces that one.
    down(kOnLeft);
    up(kOnLeft);
    EXPECT_EQ(clicks(b), 1);
}

TEST_F(ButtonInput, TouchesAreMappedThroughTheLetterbox) {
    // The reference screen is 1080 by 1920. Height sets the scale, 2048 / 1920, so the width
    // becomes 1152 and (1536 - 1152) / 2 leaves 192 on each side.
    setScreen(1536, 2048); // bars left and right, 192 px each
    eng::Button& edge = button("Edge", {0, 0, 200, 200});
    tap({100, 100});
    EXPECT_EQ(clicks(edge), 1);
    // A touch in the left bar lands left of the reference screen.
    frame({{0, {100, 100}, {}, TouchPhase::Began}});
    // These two frames give raw pixels: x 100 becomes (100 - 192) / 1.0667, about -86, outside the
    // button's 0 to 200.
    frame({{0, {100, 100}, {}, TouchPhase::Ended}});
    EXPECT_EQ(clicks(edge), 1);
    EXPECT_FLOAT_EQ(ui().layout().origin.x, 192.0f);
}

TEST_F(ButtonInput, AClickCanHideTheInterfaceItBelongsTo) {
    eng::GameObject& panel = makeObject("Panel");
    eng::Button& b = button("Close", kLeft, &panel);
    // Hides the very button whose click is being delivered.
    b.onClick.addListener([&panel] { panel.setActive(false); });
    eng::Button& behind = button("Behind", kRight);
    frame({touch(0, kOnLeft, TouchPhase::Began), touch(1, kOnRight, TouchPhase::Began)});
    // Both releases fall in one frame, so hiding the panel must not cost the other finger its
    // click.
    frame({touch(0, kOnLeft, TouchPhase::Ended), touch(1, kOnRight, TouchPhase::Ended)});
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(clicks(b), 1);
    EXPECT_EQ(clicks(behind), 1);
}

} // namespace
} // namespace ruvu_test
