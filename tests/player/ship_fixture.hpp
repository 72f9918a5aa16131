#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_controller.hpp"
#include "enemies/health.hpp"
#include "enemies/on_hit_effect.hpp"
#include "flow/game_ready.hpp"
#include "flow/level_initialization.hpp"
#include "outcome/level_end.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player_controller.hpp"
#include "support/scene_fixture.hpp"

namespace shiptest {

// Records every copy of a probe shot when it is born (after its position is set).
struct ShotRecord {
    double time = 0;
    eng::Vec3 position;
    eng::Ref<eng::GameObject> object;
};

class ShotProbe : public eng::Component {
public:
    std::vector<ShotRecord>* log = nullptr;
    void awake() override {
        if (log != nullptr)
            log->push_back({world().time().time, transform().position(), gameObject()});
    }
};

inline void expectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace shiptest

// A headless world for the ship's behaviours: the run state starts fresh with the world, and
// enemies are plain targets with hit points.
class ShipFixture : public SceneFixture {
protected:
    static constexpr float kHeight = playerController::kFlightHeight;

    // A target on the flight plane: tag, body, trigger sphere and hit points. Its hit points
    // are full once a frame has run.
    Health& enemy(eng::Vec3 at, int maxHealth, float radius = 0.5f, const char* tag = "Enemies") {
        if (world.find("LevelInitialization") == nullptr)
            makeObject("LevelInitialization"); // what Health looks up; no objectives here
        eng::GameObject& e = makeObject(std::string(tag) + "Target");
        e.setTag(tag);
        e.transform().localPosition = at;
        e.addComponent<eng::Rigidbody>();
        auto& body = e.addComponent<eng::SphereCollider>();
        body.radius = radius;
        body.isTrigger = true;
        e.addComponent<OnHitEffect>(); // no mesh to flash, but no complaint either
        auto& health = e.addComponent<Health>();
        health.MaxHealth = maxHealth;
        health.CurrentHealth = maxHealth;
        return health;
    }

    // A shot template whose copies land in `shots`; a body lets weapons set its velocity.
    eng::Template probe() {
        return {"Probe", [this](eng::World& w) -> eng::GameObject& {
                    eng::GameObject& o = w.createObject("Probe");
                    o.addComponent<eng::Rigidbody>();
                    o.addComponent<shiptest::ShotProbe>().log = &shots;
                    return o;
                }};
    }

    std::vector<shiptest::ShotRecord> shots;
};
