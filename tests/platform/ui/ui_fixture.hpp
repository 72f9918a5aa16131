/*
 * Builds clickable buttons in a test world and drives them with touches, one simulated frame at a
 * time. The finger helpers all go through touch(), which scales a reference point to the current
 * screen size, and frame(), which steps the world with those touches. Each button made through the
 * harness gets a listener that counts its clicks, so a test can act and then compare counts. A new
 * screen size has to be set before the touches it should affect.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ui_input.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/widgets.hpp"
#include "support/scene_fixture.hpp"

namespace ruvu_test {

// Names parameterised cases after their `name` field.
struct ByCaseName {
    template <class T> std::string operator()(const testing::TestParamInfo<T>& c) const {
        return c.param.name;
    }
};

// A world with widgets and scripted fingers. Points are given in reference pixels and turned
// into screen pixels for the current screen size, as a backend would report them.
class UiHarness : public SceneHarness {
public:
    eng::Button& button(std::string name, eng::ScreenRect rect, eng::GameObject* parent = nullptr) {
        auto& b = makeObject(std::move(name), parent).addComponent<eng::Button>();
        b.rect = rect;
        clicks_.push_back(0);
        // Captures the slot number, not a reference to the counter, because a later push_back may
        // move the contents of clicks_.
        b.onClick.addListener([this, i = clicks_.size() - 1] { ++clicks_[i]; });
        index_.push_back(&b);
        return b;
    }
    int clicks(const eng::Button& b) const {
        for (std::size_t i = 0; i < index_.size(); ++i)
            if (index_[i] == &b)
                return clicks_[i];
        // -1 marks a button that button() did not make, as distinct from 0 for one not clicked
        // yet.
        return -1;
    }

    void setScreen(int width, int height) {
        world.input().screenWidth = width;
        world.input().screenHeight = height;
    }
    eng::Touch touch(int finger, eng::Vec2 reference, eng::TouchPhase phase) {
        const eng::Input& in = world.input();
        return {
            finger, eng::referenceToScreen(reference, in.screenWidth, in.screenHeight), {}, phase};
    }
    // One frame with exactly these touches.
    void frame(std::vector<eng::Touch> touches) {
        world.input().touches = std::move(touches);
        world.step(kFrame);
        // Cleared so that a later step made without frame() sees no fingers.
        world.input().touches.clear();
    }
    void down(eng::Vec2 p, int finger = 0) { frame({touch(finger, p, eng::TouchPhase::Began)}); }
    void moveTo(eng::Vec2 p, int finger = 0) { frame({touch(finger, p, eng::TouchPhase::Moved)}); }
    void up(eng::Vec2 p, int finger = 0) { frame({touch(finger, p, eng::TouchPhase::Ended)}); }
    void tap(eng::Vec2 p, int finger = 0) {
        down(p, finger);
        up(p, finger);
    }

    eng::UiInput& ui() { return world.system<eng::UiInput>(); }

private:
    std::vector<int> clicks_;
    std::vector<const eng::Button*> index_;
};

class UiFixture : public testing::Test, public UiHarness {
protected:
    void TearDown() override { endWorld(); }
};

} // namespace ruvu_test
