// The hit flash of an enemy's mesh.
#include <gtest/gtest.h>

#include "enemies/on_hit_effect.hpp"
#include "level_fixture.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

class HitFlash : public LevelFixture {
protected:
    // A "Drone" with a model and a flash of `times` flashes of `delay` seconds, started.
    OnHitEffect& flashing(float delay, int times) {
        eng::GameObject& drone = world.instantiate(*world.templates().find("Drone"));
        mesh = &makeObject("Model", &drone).addComponent<eng::MeshRenderer>();
        auto& flash = drone.addComponent<OnHitEffect>();
        flash.gameMesh = mesh;
        flash.flashDelay = delay;
        flash.timesToFlash = times;
        stepFrames(1);
        return flash;
    }
    const eng::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    eng::MeshRenderer* mesh = nullptr;
};

TEST_F(HitFlash, AlternatesOnGameTimeAndHoldsWhilePaused) {
    build(0);
    Health& h = *flashing(0.1f, 2).gameObject().getComponent<Health>();
    h.MaxHealth = h.CurrentHealth = 100;

    h.TakeDamage(1);
    EXPECT_EQ(mesh->material.color, red);
    world.setTimeScale(0);
    stepSeconds(1.0);
    EXPECT_EQ(mesh->material.color, red);
    world.setTimeScale(1);
    // One colour per 0.1 s: red, white, red, white, then it stays white.
    std::vector<bool> seen;
    for (int step = 0; step < 5; ++step) {
        seen.push_back(mesh->material.color == red);
        stepSeconds(0.1);
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(mesh->material.color, white);
}

TEST_F(HitFlash, OverlappingFlashesEndOnTheNormalColour) {
    build(0);
    OnHitEffect& flash = flashing(0.1f, 3);
    flash.Flash();
    stepSeconds(0.05);
    flash.Flash();
    // The first flash goes on beside the second: at 0.2 s it turns the mesh red again, while
    // the second alone would hold white until 0.25 s.
    stepSeconds(0.17);
    EXPECT_EQ(mesh->material.color, red);
    stepSeconds(0.5);
    EXPECT_EQ(mesh->material.color, white);
}

TEST_F(HitFlash, SolidContactFlashesButATriggerDoesNot) {
    build(0);
    OnHitEffect& flash = flashing(0.5f, 1);
    flash.gameObject().addComponent<eng::SphereCollider>();
    auto shot = [this](bool trigger) {
        eng::GameObject& s = makeObject("Shot");
        s.transform().localPosition = {0, 0, -3};
        s.addComponent<eng::Rigidbody>().velocity = {0, 0, 20};
        s.addComponent<eng::SphereCollider>().isTrigger = trigger;
    };
    shot(true);
    stepSeconds(0.3);
    EXPECT_EQ(mesh->material.color, white);
    shot(false);
    stepSeconds(0.2);
    EXPECT_EQ(mesh->material.color, red);
}

} // namespace
