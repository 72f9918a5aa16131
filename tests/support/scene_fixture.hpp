#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "content/data/texts_file.hpp"
#include "platform/core/world.hpp"
#include "platform/store/memory_store.hpp"

// A headless world stepped by hand, with preferences kept in memory, for tests that build a
// small scene. Use SceneFixture for TEST_F; mix SceneHarness into other fixtures (parameterised
// tests) that need the same helpers.
//
// SceneFixture ends the world in TearDown, so the onDisable/onDestroy of every object run while
// the test's own members (journals, counters the components point at) are still alive.
class SceneHarness {
    std::unique_ptr<eng::World> owned_; // before `world`, which refers to it

public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit SceneHarness(std::uint64_t seed = 1)
        : owned_(std::make_unique<eng::World>(seed))
        , world(*owned_) {
        // Explicit, so no test ever reads or writes the player's real preferences.
        world.setStore(std::make_unique<eng::MemoryStore>());
        content::loadTexts(world);
    }

    // Runs n frames of dt real seconds each.
    void stepFrames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }

    // Runs whole frames of dt until at least `seconds` of real time have gone by (game time
    // follows the time scale). Returns the frames run: stepSeconds(1.0) is 60 frames.
    int stepSeconds(double seconds, double dt = kFrame) {
        if (dt <= 0.0 || seconds <= 0.0)
            return 0;
        // The slack keeps 1.0 / (1/60) from turning into 61 frames.
        const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-9));
        stepFrames(frames, dt);
        return frames;
    }

    eng::GameObject& makeObject(std::string name, eng::GameObject* parent = nullptr) {
        return world.createObject(std::move(name), parent ? &parent->transform() : nullptr);
    }

    eng::PreferenceStore& store() { return world.store(); }

    // Destroys every object now; `world` must not be used afterwards.
    void endWorld() { owned_.reset(); }

    eng::World& world;
};

class SceneFixture : public ::testing::Test, public SceneHarness {
protected:
    void TearDown() override { endWorld(); }
};
