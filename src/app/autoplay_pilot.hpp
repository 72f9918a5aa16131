#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

class GameReady;
class ObjectiveManager;
class PlayerPowerUp;
class PowerUp;
class levelEnd;
class playerController;
namespace eng {
class Widget;
}

// The autoplay bot: presses the ready panel's button, then flies the ship with one finger on
// the screen as a player would (towards the nearest enemy ahead, the pickups and the stones,
// away from whatever would ram it; a power-up charge when the screen is crowded), and ends the
// run once the end screen is up. Its fingers (one steers, one taps the buttons) go into the
// world's pointer tracker as real ones do, so the next frame's input poll reads them in a
// window, in a browser and headless alike, and a run's replay needs no bot.
class AutoplayPilot : public eng::Component {
public:
    // Ends the program at the end screen; a page leaves the end screen up instead.
    bool quitAtTheEnd = true;

    void update() override;

private:
    // The level's one-of-a-kind parts, looked up once per scene (and again after a reload)
    // rather than every frame.
    struct LevelParts {
        eng::Ref<levelEnd> end;
        eng::Ref<playerController> ship;
        eng::Ref<GameReady> ready;
        eng::Ref<PowerUp> drops;
        eng::Ref<ObjectiveManager> objective;
        eng::Ref<PlayerPowerUp> charges;
    };
    const LevelParts& parts();

    void pressReady();
    // Where the finger should be, in world units on the flight plane; false to lift it.
    bool chooseTarget(eng::Vec3& target);
    // Taps the power-up button when many enemies are about and the ship has a charge.
    void spendWhenCrowded();
    // A tap of the second finger where the widget is drawn; false while one is under way or
    // when the widget cannot be reached.
    bool tap(const eng::Widget& widget);
    void touch(eng::Vec3 worldPoint);
    void lift();

    LevelParts parts_;
    std::string partsScene_; // the scene parts_ were looked up in
    bool sawEnd_ = false;    // parts_.end was found, so its going means a reload
    eng::Vec2 last_;         // where the finger last was, in screen pixels
    double nextSpend_ = 0.0; // game time of the next look at the crowd
    eng::Vec2 tapAt_;        // where the tapping finger went down, in screen pixels
    int tapFrames_ = 0;      // frames until the next tap may start; the finger lifts at the first
};
