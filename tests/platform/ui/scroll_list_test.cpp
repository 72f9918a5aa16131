// Scroll lists worked by touch: a press becomes a scroll past the threshold, the offset stays
// within the content, and content outside the viewport is not hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui_tree.hpp"
#include "ui_fixture.hpp"

namespace ruvu_test {
namespace {

using eng::ScreenRect;
using eng::TouchPhase;
using eng::Vec2;

constexpr ScreenRect kViewport{140, 600, 800, 400}; // y 600..1000

class ScrollListInput : public UiFixture {
protected:
    // Eight rows of 100 from the top of the viewport down: row i spans 900 - 100 i upwards,
    // so the last one ends at 200 and the content reaches 400 below the viewport.
    void SetUp() override {
        list = &makeObject("Songs").addComponent<eng::ScrollList>();
        list->rect = kViewport;
        for (int i = 0; i < 8; ++i)
            rows.push_back(&button("Row" + std::to_string(i),
                                   {190, 900.0f - 100.0f * static_cast<float>(i), 700, 100},
                                   &list->gameObject()));
    }
    // The centre of row i where it is drawn now.
    Vec2 onRow(int i) const { return rows[static_cast<std::size_t>(i)]->displayRect().centre(); }
    int totalClicks() const {
        int n = 0;
        for (const eng::Button* b : rows)
            n += clicks(*b);
        return n;
    }

    eng::ScrollList* list = nullptr;
    std::vector<eng::Button*> rows;
};

TEST_F(ScrollListInput, TheContentDecidesHowFarItScrolls) {
    EXPECT_FLOAT_EQ(list->maxScrollOffset(), 400);
    rows[7]->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(list->maxScrollOffset(), 300);
    list->contentHeight = 1000;
    EXPECT_FLOAT_EQ(list->maxScrollOffset(), 600);
    list->contentHeight = 300; // shorter than the viewport
    EXPECT_FLOAT_EQ(list->maxScrollOffset(), 0);
}

TEST_F(ScrollListInput, AMoveWithinTheThresholdStillClicks) {
    down(onRow(1));
    moveTo(onRow(1) + Vec2{15, 15});
    EXPECT_TRUE(rows[1]->isPressed());
    up(onRow(1) + Vec2{15, 15});
    EXPECT_EQ(clicks(*rows[1]), 1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(ScrollListInput, ADragScrollsWithoutJumpingAndClicksNothing) {
    down({540, 750}); // row 2
    EXPECT_TRUE(rows[2]->isPressed());
    moveTo({540, 780}); // past the threshold: the list takes hold here
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    EXPECT_FALSE(rows[2]->isPressed());
    EXPECT_TRUE(list->isDragging());
    moveTo({540, 880});
    EXPECT_FLOAT_EQ(list->scrollOffset(), 100);
    EXPECT_FLOAT_EQ(rows[2]->displayRect().y, 800);
    moveTo({540, 830});
    EXPECT_FLOAT_EQ(list->scrollOffset(), 50);
    up({540, 830});
    EXPECT_EQ(totalClicks(), 0);
    EXPECT_FALSE(list->isDragging());
    EXPECT_FLOAT_EQ(list->scrollOffset(), 50) << "the list stays where it was left";
}

TEST_F(ScrollListInput, TheOffsetIsClampedBothWays) {
    down({540, 650});
    moveTo({540, 700});
    moveTo({540, 1900});
    EXPECT_FLOAT_EQ(list->scrollOffset(), 400);
    // Turning back moves the content at once, not after making up the overshoot.
    moveTo({540, 1850});
    EXPECT_FLOAT_EQ(list->scrollOffset(), 350);
    moveTo({540, 0});
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    up({540, 0});

    list->setScrollOffset(-20);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    list->setScrollOffset(1e6f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 400);
}

TEST_F(ScrollListInput, RowsOutsideTheViewportAreNotHit) {
    // Drawn under the list, where its last row lies while scrolled to the top.
    eng::Button& below = button("Below", {140, 200, 800, 100});
    list->transform().setParent(&makeObject("Front").transform());
    tap({540, 250});
    EXPECT_EQ(clicks(*rows[7]), 0);
    EXPECT_EQ(clicks(below), 1);

    list->setScrollOffset(400);
    EXPECT_FLOAT_EQ(rows[7]->displayRect().y, 600);
    tap(onRow(7));
    EXPECT_EQ(clicks(*rows[7]), 1);
    // Row 0 is now above the viewport, its place taken by row 4.
    tap({540, 950});
    EXPECT_EQ(clicks(*rows[0]), 0);
    EXPECT_EQ(clicks(*rows[4]), 1);
    EXPECT_EQ(clicks(below), 1);
}

TEST_F(ScrollListInput, AGapInTheListBelongsToTheList) {
    rows[1]->gameObject().setActive(false);
    down({540, 850});
    EXPECT_TRUE(ui().pointerOverUi(0));
    moveTo({540, 900});
    moveTo({540, 1000});
    EXPECT_FLOAT_EQ(list->scrollOffset(), 100);
    up({540, 1000});
    EXPECT_EQ(totalClicks(), 0);
}

TEST_F(ScrollListInput, ASliderInsideTakesTheDragItself) {
    auto& volume = makeObject("Volume", &list->gameObject()).addComponent<eng::Slider>();
    volume.rect = {140, 850, 800, 60}; // over row 1, drawn after it
    down({140, 880});
    moveTo({540, 980});
    EXPECT_FLOAT_EQ(volume.value(), 0.5f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    up({540, 980});
    EXPECT_EQ(totalClicks(), 0);
}

TEST_F(ScrollListInput, TheRendererSeesOffsetAndViewport) {
    list->setScrollOffset(120);
    const std::vector<eng::UiElement> ui = eng::collectUi(world);
    ASSERT_EQ(ui.size(), 9u);
    EXPECT_EQ(ui[0].widget, list);
    EXPECT_FALSE(ui[0].clipped);
    EXPECT_EQ(ui[3].widget, rows[2]);
    EXPECT_FLOAT_EQ(ui[3].rect.y, 820);
    EXPECT_TRUE(ui[3].clipped);
    EXPECT_FLOAT_EQ(ui[3].clip.y, 600);
    EXPECT_FLOAT_EQ(ui[3].clip.height, 400);
}

} // namespace
} // namespace ruvu_test
