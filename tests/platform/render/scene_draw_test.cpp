// The renderer's batches and particle records: what one instanced draw holds, in what order,
// and that a particle's record says where and how bright it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/scene_draw.hpp"

namespace {

using eng::BlendMode;
using eng::MeshRenderer;
using eng::Vec3;

// Each test fills the world through put, then batches gathers it into items and groups those into
// out. Both outlive a call to batches, so calling it again within one test acts as the next frame,
// with the last one's results still in place.
class MeshBatchTest : public testing::Test {
protected:
    // Keep z a single-digit whole number: batches prints it as an int with no separator, so depths
    // 1 and 2 would read the same as 12.
    MeshRenderer& put(const std::shared_ptr<eng::Mesh>& mesh, float z,
                      BlendMode blend = BlendMode::Opaque, const char* texture = "") {
        eng::GameObject& o = world->createObject("m");
        o.transform().localPosition = {0, 0, z};
        MeshRenderer& r = o.addComponent<MeshRenderer>(mesh);
        r.material.blend = blend;
        r.material.texture = texture;
        return r;
    }
    // Each batch as its mesh's letter and the depths of its instances, opaque ones first.
    std::vector<std::string> batches() {
        eng::gatherScene(*world, items);
        // Seen from the origin along +z, an object's depth is simply its z, so the argument of put
        // decides the far-to-near order.
        eng::batchMeshes(items, {0, 0, 0}, {0, 0, 1}, out);
        std::vector<std::string> seen;
        for (const eng::MeshBatch& batch : out.batches) {
            std::string s = batch.renderer->mesh == a ? "a" : "b";
            // A batch is a run of count entries in out.instances starting at first, and row[2].w
            // holds an instance's z translation. Mesh a at depths 1, 3 and 6 in one batch becomes
            // "a136".
            for (std::size_t i = batch.first; i < batch.first + batch.count; ++i)
                s += std::to_string(static_cast<int>(out.instances[i].row[2].w));
            seen.push_back(s);
        }
        return seen;
    }

    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    std::shared_ptr<eng::Mesh> a = std::make_shared<eng::Mesh>(eng::shapes::box({1, 1, 1}));
    std::shared_ptr<eng::Mesh> b = std::make_shared<eng::Mesh>(eng::shapes::box({2, 1, 1}));
    eng::SceneItems items;
    eng::MeshBatches out;
};

TEST_F(MeshBatchTest, OpaqueMeshesGoOneDrawPerMeshAndTexture) {
    put(a, 1);
    put(b, 2);
    put(a, 3);
    put(a, 4, BlendMode::Opaque, "Stone");
    put(b, 5);
    put(a, 6);
    const std::vector<std::string> expected{"a136", "a4", "b25"};
    std::vector<std::string> got = batches();
    // Sorting drops the order of the batches, which this test leaves open, but keeps the order of
    // the depths inside each string.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(out.opaqueBatches, 3u);
}

TEST_F(MeshBatchTest, OpaqueBatchesGoByMeshThenTextureNameEachInGatheringOrder) {
    put(a, 1, BlendMode::Opaque, "Stone");
    put(b, 2);
    put(a, 3, BlendMode::Opaque, "Ice");
    put(a, 4);
    put(a, 5, BlendMode::Opaque, "Stone");
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    // The changes add up, because one world serves all the cases: Moss from the third is still
    // there in the fourth. Moving a case means working out the expected lists again.
    const Case cases[] = {
        {"untextured first, then by name", [] {}, {"a4", "a3", "a15", "b2"}},
        {"the same next frame", [] {}, {"a4", "a3", "a15", "b2"}},
        // Met after the meshes whose texture names come later, in the same frame.
        {"a new name between two known ones",
         [&] { put(a, 6, BlendMode::Opaque, "Moss"); },
         {"a4", "a3", "a6", "a15", "b2"}},
        {"a new name first",
         [&] { put(b, 7, BlendMode::Opaque, "Amber"); },
         {"a4", "a3", "a6", "a15", "b2", "b7"}},
    };
    for (const Case& k : cases) {
        k.change();
        EXPECT_EQ(batches(), k.expected) << k.what;
        EXPECT_EQ(out.opaqueBatches, k.expected.size()) << k.what;
    }
}

TEST_F(MeshBatchTest, BlendedMeshesKeepFarToNearSaveWhereLightIsOnlyAdded) {
    struct Case {
        const char* what;
        std::vector<BlendMode> blends; // meshes a, b, a, b, ... at depths 1, 2, 3, ...
        std::vector<std::string> expected;
    };
    constexpr BlendMode kAlpha = BlendMode::Alpha, kAdd = BlendMode::Additive;
    // The farthest goes first, and only an unbroken run of additive layers may be regrouped, by
    // mesh and then in gathering order. With an alpha layer at depth 3 of five, 5 and 4 must be
    // drawn before it and 2 and 1 after it, and that last run comes out as a1, b2.
    const Case cases[] = {
        {"alpha layers in order", {kAlpha, kAlpha, kAlpha}, {"a3", "b2", "a1"}},
        {"added light grouped", {kAdd, kAdd, kAdd, kAdd}, {"a13", "b24"}},
        {"not across an alpha layer",
         {kAdd, kAdd, kAlpha, kAdd, kAdd},
         {"a5", "b4", "a3", "a1", "b2"}},
        {"the same mesh blended two ways", {kAdd, kAdd, kAdd, kAlpha}, {"b4", "a13", "b2"}},
    };
    for (const Case& k : cases) {
        // put can only add, so each case starts from an empty world.
        world = std::make_unique<eng::World>();
        for (std::size_t i = 0; i < k.blends.size(); ++i)
            put(i % 2 == 0 ? a : b, static_cast<float>(i + 1), k.blends[i]);
        EXPECT_EQ(batches(), k.expected) << k.what;
        EXPECT_EQ(out.opaqueBatches, 0u) << k.what;
    }
}

TEST(ParticleRecords, SayWhereEachParticleIsHowBigAndTheLightItAdds) {
    eng::World world;
    eng::GameObject& o = world.createObject("fx");
    o.transform().localPosition = {10, 0, 0};
    auto& p = o.addComponent<eng::ParticleSystem>();
    // In local space the particles sit around the emitter's own origin, and with no speed or
    // radius they stay on it, so the 10 expected in x can only come from the object's transform.
    p.simulationSpace = eng::ParticleSystem::Space::Local;
    p.rateOverTime = 0.0f;
    p.startSpeed = 0.0f;
    p.shapeRadius = 0.0f;
    p.startSize = 2.0f;
    p.startColor = {2.0f, 1.0f, 0.5f, 1.0f}; // bright effects go past 1
    p.colorOverLifetimeEnd = {1, 1, 1, 0};
    p.sizeOverLifetimeEnd = 0.5f;
    p.startLifetime = 2.0f;
    p.emit(3);
    p.simulate(1.0f); // half their lives: alpha 0.5, size 0.75 of the start
    eng::SceneItems items;
    eng::gatherScene(world, items);
    const std::vector<eng::ParticleInstance>& out = items.particleRecords;
    ASSERT_EQ(out.size(), 3u);
    for (const eng::ParticleInstance& r : out) {
        EXPECT_NEAR(r.position.x, 10.0f, 1e-4f) << "in the world, not the emitter's frame";
        // The size is 2.0 times 0.75, and each light channel is the start colour times the alpha:
        // 2.0, 1.0 and 0.5, each times 0.5. All four results are exact in half precision.
        EXPECT_FLOAT_EQ(eng::fromHalf(r.size), 1.5f);
        EXPECT_FLOAT_EQ(eng::fromHalf(r.light[0]), 1.0f);
        EXPECT_FLOAT_EQ(eng::fromHalf(r.light[1]), 0.5f);
        EXPECT_FLOAT_EQ(eng::fromHalf(r.light[2]), 0.25f);
    }
}

TEST(HalfFloats, RoundToTheNearestAndSaturateAsGlReadsThem) {
    struct Case {
        float value;
        std::uint16_t half;
    };
    const Case cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3c00},
        {-2.0f, 0xc000},
        {0.333333f, 0x3555},
        {65504.0f, 0x7bff},                     // the largest
        {70000.0f, 0x7c00},                     // past it: infinity
        {std::ldexp(1.0f, -14), 0x0400},        // the smallest normal
        {std::ldexp(1.0f, -24), 0x0001},        // the smallest subnormal
        {std::ldexp(3.0f, -25), 0x0002},        // halfway between subnormals: to even
        {1e-9f, 0x0000},                        // too small
        {1.0f + std::ldexp(1.0f, -11), 0x3c00}, // halfway: to even
        {1.0f + std::ldexp(3.0f, -11), 0x3c02},
        {std::numeric_limits<float>::infinity(), 0x7c00},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(eng::toHalf(k.value), k.half) << k.value;
        // The relative error is bounded only for normal halves: with 10 stored fraction bits it is
        // at most 2^-11, about 0.0005. Among subnormals it is not: 1.5 steps of 2^-24 round to 2,
        // a third more.
        if (k.half != 0x7c00 && std::fabs(k.value) >= std::ldexp(1.0f, -14)) {
            EXPECT_NEAR(eng::fromHalf(k.half), k.value, std::fabs(k.value) * 1e-3f) << k.value;
        }
    }
    // NaN has many bit patterns and never equals itself, so it is checked by a round trip and not
    // in the table.
    EXPECT_TRUE(std::isnan(eng::fromHalf(eng::toHalf(std::nanf("")))));
}

} // namespace
