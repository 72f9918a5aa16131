// The portrait column on any screen: the flight camera's viewport below the HUD's band, the
// border and the hint to turn the phone, and the ship inside the view after a turn; the ship above
// the finger.
#include <gmock/gmock.h>

#include <string>
#include <utility>

#include "content/levels/hud_kit.hpp"
#include "flow_fixture.hpp"
#include "interface/portrait_frame.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player_controller.hpp"
#include "run/store_keys.hpp"

namespace {

TEST(PortraitColumn, TheWholeScreenUnlessItIsWiderThanTheReference) {
    struct Case {
        int width, height;
        eng::ViewportRect expected;
    };
    const float landscape = (1080.0f * 412.0f / 1920.0f) / 915.0f; // the column's share
    const Case cases[] = {
        {1080, 1920, {0, 0, 1, 1}},
        {412, 915, {0, 0, 1, 1}}, // a tall phone: the camera fills it, as before
        {915, 412, {(1 - landscape) / 2, 0, landscape, 1}},
        {1920, 1080, {(1 - 0.3164063f) / 2, 0, 0.3164063f, 1}},
        {0, 0, {0, 0, 1, 1}}, // a window minimised to nothing
    };
    for (const Case& c : cases) {
        const eng::ViewportRect r = portraitColumn(c.width, c.height);
        EXPECT_NEAR(r.x, c.expected.x, 1e-4f) << c.width << " x " << c.height;
        EXPECT_NEAR(r.width, c.expected.width, 1e-4f) << c.width << " x " << c.height;
        EXPECT_EQ(r.y, 0.0f);
        EXPECT_EQ(r.height, 1.0f);
    }
}

class TurnedPhone : public FlowFixture {
protected:
    void startRun() {
        store().setFloat(keys::movement, 1000); // the ship jumps onto its target
        load("Level01");
        frames(1);
        on<eng::Button>("Canvas/ReadyPanel/ReadyButton").click();
        frames(2);
    }
    void screen(int w, int h) {
        world.input().screenWidth = w;
        world.input().screenHeight = h;
    }
    void touch(eng::Vec2 at, eng::TouchPhase phase = eng::TouchPhase::Moved) {
        world.input().touches = {eng::Touch{1, at, {}, phase}};
        frames(1);
        world.input().touches.clear();
    }
    playerController& ship() {
        return *world.findWithTag("Player")->getComponent<playerController>();
    }
    eng::Camera& camera() { return *eng::Camera::main(world); }
};

TEST_F(TurnedPhone, TheBorderAndTheHintShowOnlyWhileTheScreenIsWide) {
    startRun();
    screen(412, 915);
    frames(1);
    EXPECT_EQ(world.find("Canvas/TurnHint/Border"), nullptr);
    EXPECT_EQ(world.find("Canvas/TurnHint/TurnHintText"), nullptr);
    EXPECT_EQ(camera().rect, columnBelowBand(412, 915, content::level::kHudBandBottom));

    screen(915, 412);
    frames(1);
    ASSERT_NE(world.find("Canvas/TurnHint/Border"), nullptr);
    const auto& hint = on<eng::Text>("Canvas/TurnHint/TurnHintText");
    // Left of the column (reference x below 0), and still on the screen.
    const eng::UiLayout layout = eng::UiLayout::fit(915, 412);
    EXPECT_LT(hint.rect.right(), 0.0f);
    EXPECT_GE(layout.referenceToScreen({hint.rect.x, 0}).x, 0.0f);
    EXPECT_EQ(camera().rect, columnBelowBand(915, 412, content::level::kHudBandBottom));
}

TEST(ColumnBelowBand, EndsAtTheBandsEdgeOnAnyScreen) {
    struct Case {
        int width, height;
        float band, height_;
    };
    // 1550 of 1920 on the reference; a tall phone's interface sits 91 px up its 915.
    const float tall = (0.5f * (915 - 1920 * 412.0f / 1080) + 1550 * 412.0f / 1080) / 915;
    for (const Case& c : {Case{1080, 1920, 1550, 1550.0f / 1920}, Case{412, 915, 1550, tall},
                          Case{915, 412, 1550, 1550.0f / 1920}, Case{1080, 1920, 1920, 1},
                          Case{1080, 1920, 100, 0.5f}, Case{0, 0, 1550, 1}}) {
        const eng::ViewportRect r = columnBelowBand(c.width, c.height, c.band);
        EXPECT_NEAR(r.height, c.height_, 1e-4f) << c.width << " x " << c.height << " " << c.band;
        EXPECT_EQ(r.y, 0.0f);
        EXPECT_EQ(r.x, portraitColumn(c.width, c.height).x);
    }
}

TEST_F(TurnedPhone, NothingOfTheHudsTopRowsHangsOverThePlay) {
    startRun();
    for (const auto& [w, h] :
         {std::pair{412, 915}, std::pair{320, 568}, std::pair{915, 412}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        screen(w, h);
        frames(2);
        const eng::PixelRect play = camera().pixelRect();
        const eng::UiLayout layout = eng::UiLayout::fit(w, h);
        int measured = 0;
        const eng::Transform* hud = &world.find("Canvas/HUD")->transform();
        auto inHud = [hud](const eng::Transform* t) {
            for (; t != nullptr; t = t->parent())
                if (t == hud)
                    return true;
            return false;
        };
        for (const eng::Widget* widget : world.findObjectsOfType<eng::Widget>()) {
            if (!inHud(&widget->gameObject().transform()) ||
                widget->rect.y < eng::kUiReferenceHeight / 2)
                continue; // the power-up button sits low, in reach of the thumb
            EXPECT_GE(layout.rectToScreen(widget->rect).y, play.y + play.height - 0.5f)
                << widget->gameObject().name();
            ++measured;
        }
        EXPECT_GE(measured, 8);
        // The finger at the very top brings the ship no higher than the play's edge.
        touch({static_cast<float>(w) / 2, static_cast<float>(h) - 1});
        EXPECT_LE(camera().worldToScreenPoint(ship().transform().position()).y,
                  play.y + play.height + 0.5f);
    }
}

TEST_F(TurnedPhone, AfterATurnTheShipIsInsideTheView) {
    startRun();
    // Landscape: the finger far right pulls the ship to the rectangle's edge.
    screen(915, 412);
    frames(2);
    touch({914, 206});
    ASSERT_NEAR(ship().transform().position().x, ship().boundary.xMax, 1e-3f);

    // Back upright on a tall phone, which shows less of the plane than the rectangle.
    screen(412, 915);
    frames(3);
    const eng::Vec3 v = camera().worldToViewportPoint(ship().transform().position());
    EXPECT_GE(v.x, 0.0f);
    EXPECT_LE(v.x, 1.0f);
    EXPECT_GE(v.y, 0.0f);
    EXPECT_LE(v.y, 1.0f);
}

TEST_F(TurnedPhone, TheShipFliesAThumbAboveTheFingerOnlyWhenAsked) {
    float reached[2] = {};
    for (const int above : {0, 1}) {
        store().setInt(keys::shipAboveFinger, above);
        startRun();
        screen(1080, 1920);
        frames(1);
        touch({540, 700});
        reached[above] = ship().transform().position().z;
        EXPECT_EQ(ship().aboveFinger, above == 1);
    }
    // Under the finger, the ship is where the camera sees the touch.
    const eng::Vec3 under = camera().screenToWorldPoint({540, 700, playerController::kTouchDepth});
    EXPECT_NEAR(reached[0], under.z, 1e-3f);
    const eng::Vec3 lifted = camera().screenToWorldPoint(
        {540, 700 + playerController::kFingerLift, playerController::kTouchDepth});
    EXPECT_NEAR(reached[1], lifted.z, 1e-3f);
    EXPECT_GT(reached[1] - reached[0], 1.0f);
}

} // namespace
