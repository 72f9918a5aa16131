#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content/game_content.hpp"
#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "outcome/level_end.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/preference_store.hpp"

// A world with the game's scenes registered and an empty in-memory store.
class FlowFixture : public ::testing::Test {
protected:
    FlowFixture() { content::registerGame(world); }

    eng::PreferenceStore& store() { return world.store(); }
    void load(const char* scene) {
        eng::scenes(world).loadNow(world, eng::scenes(world).buildIndexOf(scene));
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }
    // The component T on the active object `objectName`; fails the test when missing.
    template <class T> T& on(const std::string& objectName) {
        eng::GameObject* o = world.find(objectName);
        T* c = o ? o->getComponent<T>() : nullptr;
        if (c == nullptr)
            throw std::runtime_error("no such component on " + objectName);
        return *c;
    }

    eng::World world;
};
