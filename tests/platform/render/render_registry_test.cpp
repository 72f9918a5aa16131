// What a frame draws comes from the render registry: components in play, in order, and
// nothing that has left the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/scene_draw.hpp"

namespace {

using eng::GameObject;
using eng::MeshRenderer;

// The renderers share one mesh, so the tests tell them apart by address and not by what they draw.
class RenderRegistryTest : public testing::Test {
protected:
    MeshRenderer& renderer(const char* name, eng::Transform* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        return o.addComponent<MeshRenderer>(mesh);
    }
    // Gathers the scene afresh and returns the opaque renderers in the order they would be drawn.
    // The same items object is passed each time, so the comparisons also fail if an earlier gather
    // leaves entries behind.
    std::vector<const MeshRenderer*> drawn() {
        eng::gatherScene(world, items);
        std::vector<const MeshRenderer*> out;
        for (const eng::MeshItem& m : items.opaque)
            out.push_back(m.renderer);
        return out;
    }

    // Declared before items, so it is destroyed after it; the entries in items point at components
    // of this world.
    eng::World world;
    std::shared_ptr<eng::Mesh> mesh = std::make_shared<eng::Mesh>(eng::shapes::box({1, 1, 1}));
    eng::SceneItems items;
};

TEST_F(RenderRegistryTest, ARendererLeavesAndComesBackWithItsObject) {
    GameObject& parent = world.createObject("parent");
    MeshRenderer& a = renderer("a");
    MeshRenderer& b = renderer("b", &parent.transform());
    MeshRenderer& c = renderer("c");
    using Order = std::vector<const MeshRenderer*>;
    struct Case {
        const char* what;
        std::function<void()> change;
        Order expected;
    };
    // The cases run in order and each starts from the state the one before it left, so they can't
    // be reordered or run alone. A destroyed object must leave the list as soon as destroy is
    // called, before the step that follows.
    const Case cases[] = {
        {"all in play", [] {}, {&a, &b, &c}},
        {"disabled", [&] { a.setEnabled(false); }, {&b, &c}},
        {"parent inactive", [&] { parent.setActive(false); }, {&c}},
        // Back in play, each signs in again after those already there.
        {"enabled again", [&] { a.setEnabled(true); }, {&c, &a}},
        {"parent active again", [&] { parent.setActive(true); }, {&c, &a, &b}},
        {"destroy asked", [&] { world.destroy(c.gameObject()); }, {&a, &b}},
        {"destroyed", [&] { world.step(1.0 / 60); }, {&a, &b}},
    };
    for (const Case& k : cases) {
        k.change();
        EXPECT_EQ(drawn(), k.expected) << k.what;
    }
}

TEST_F(RenderRegistryTest, LightsParticlesAndCamerasComeFromTheRegistryToo) {
    GameObject& lit = world.createObject("light");
    lit.addComponent<eng::Light>().intensity = 2;
    auto& fx = world.createObject("fx").addComponent<eng::ParticleSystem>();
    // Emitting directly gives the system particles without playing it; idle gets none and so must
    // be left out of the list.
    fx.emit(3);
    auto& idle = world.createObject("idle").addComponent<eng::ParticleSystem>();
    GameObject& cam = world.createObject("cam");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<eng::Camera>();
    eng::gatherScene(world, items);
    ASSERT_EQ(items.lights.size(), 1u);
    // The gathered colour already includes the intensity: a red of 1 times 2.
    EXPECT_FLOAT_EQ(items.lights[0].color.r, 2.0f);
    EXPECT_EQ(items.particles, std::vector<eng::ParticleSystem*>{&fx}) << "idle has none";
    EXPECT_EQ(items.cameras, std::vector<eng::Camera*>{&camera});
    EXPECT_EQ(eng::Camera::main(world), &camera);

    // Two objects are made inactive and one component is disabled, since either way must take a
    // component out of the lists.
    lit.setActive(false);
    fx.setEnabled(false);
    cam.setActive(false);
    eng::gatherScene(world, items);
    EXPECT_TRUE(items.lights.empty());
    EXPECT_TRUE(items.particles.empty());
    EXPECT_TRUE(items.cameras.empty());
    // With its only camera inactive, the lookup must give null and not the camera it found before.
    EXPECT_EQ(eng::Camera::main(world), nullptr);
    (void)idle;
}

} // namespace
