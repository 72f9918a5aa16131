/*
 * Builds the game's procedural meshes and checks their geometry and colours without drawing
 * anything. One parameterised test runs the stone, the bolt, the five ships and the enemies
 * through the same solidity and flat shading check, each case carrying its own mesh builder and
 * its convexity. Two further tests look at what is particular to a kind: the ships' proportions
 * and fallback style, and the stone's triangle count, size, shades and material. The tests share
 * no state, since each one builds its meshes afresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "content/models/enemy_meshes.hpp"
#include "content/models/ship_models.hpp"
#include "content/models/shot_models.hpp"
#include "content/models/stone_model.hpp"
#include "platform/render/mesh_checks.hpp"

namespace {

using eng::Mesh;
namespace models = content::models;

struct ModelCase {
    const char* name;
    // A function rather than a mesh, so the model is built inside the running test and not while
    // the cases are being registered.
    std::function<Mesh()> make;
    bool convex;
};

class ModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelTest, IsClosedFacesOutwardAndIsFlatShaded) {
    mesh_checks::expectSolidFlatShaded(GetParam().make(), GetParam().convex);
}

// The last argument names each test after its case, so the names have to be unique and made of
// characters that GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelTest,
    ::testing::Values(ModelCase{"stone", [] { return models::stoneGem(); }, true},
                      ModelCase{"stoneOfThreeSides", [] { return models::stoneGem(0.3f, 2); },
                                true},
                      ModelCase{"bolt", [] { return models::bolt(1.0f, 0.1f); }, true},
                      ModelCase{"ship0", [] { return models::ship(models::shipStyle(0)); }, false},
                      ModelCase{"ship1", [] { return models::ship(models::shipStyle(1)); }, false},
                      ModelCase{"ship2", [] { return models::ship(models::shipStyle(2)); }, false},
                      ModelCase{"ship3", [] { return models::ship(models::shipStyle(3)); }, false},
                      ModelCase{"ship4", [] { return models::ship(models::shipStyle(4)); }, false},
                      ModelCase{"fighter", [] { return models::enemyFighter(); }, false},
                      ModelCase{"saucer", [] { return models::enemySaucer(); }, false},
                      ModelCase{"mine", [] { return models::enemyMine(); }, false},
                      ModelCase{"boss", [] { return models::enemyBoss(); }, false}),
    [](const ::testing::TestParamInfo<ModelCase>& model) { return std::string(model.param.name); });

TEST(ShipModels, NosePointsForwardAndTheFiveShipsDiffer) {
    for (int i = 0; i < 5; ++i) {
        const Mesh m = models::ship(models::shipStyle(i));
        const eng::Bounds b = m.bounds();
        // The nose may be up to a fifth shorter than the tail: with the tail at z = -1, it has to
        // reach beyond 0.8.
        EXPECT_GT(b.max.z, -b.min.z * 0.8f)
            << i; // the nose reaches as far forward as the tail back
        EXPECT_NEAR(b.max.x, -b.min.x, 1e-4f) << i; // symmetric
        EXPECT_GT(b.size().x, b.size().y) << i;     // flat, seen from above
    }
    EXPECT_NE(models::ship(models::shipStyle(0)).triangleCount(),
              models::ship(models::shipStyle(2)).triangleCount());
    // Out of range: the middle ship.
    EXPECT_EQ(models::ship(models::shipStyle(7)).triangleCount(),
              models::ship(models::shipStyle(2)).triangleCount());
}

TEST(StoneModel, AFewGoldenFacetsInTwoShadesWithinItsRadius) {
    // With six sides, the crown, girdle and pavilion take 2 + 2 + 1 = 5 triangles a side, so 30,
    // and the six-cornered table is cut into 6 - 2 = 4 more, 34 in all.
    const Mesh m = models::stoneGem(0.4f, 6);
    // Low-poly: a crown of 2 triangles per side, a girdle of 2, a pavilion of 1, a table.
    EXPECT_EQ(m.triangleCount(), 6u * 5u + 4u);
    const eng::Bounds b = m.bounds();
    EXPECT_LE(b.max.x, 0.4f + 1e-5f);
    EXPECT_GE(b.min.x, -0.4f - 1e-5f);
    EXPECT_GT(b.size().y, 0.5f); // stands up: it tumbles as it spins, showing every side
    // The set compares colours exactly, so vertices of one shade fold into one entry and its size
    // is the number of different shades.
    std::set<std::tuple<float, float, float>> shades;
    for (const eng::Color& c : m.colors) {
        // Red has to be more than twice blue, and green above blue, on every vertex; a single
        // vertex of the wrong hue fails.
        EXPECT_GT(c.r, c.b * 2.0f) << "gold, not blue";
        EXPECT_GT(c.g, c.b) << "gold, not red";
        shades.insert({c.r, c.g, c.b});
    }
    EXPECT_GE(shades.size(), 2u);
    EXPECT_GT(mesh_checks::glowingEdges(m), 0);

    const eng::Material look = models::stoneMaterial();
    EXPECT_GT(look.emissionColor.r, 0.1f) << "glows by itself on the dark sky";
    EXPECT_GT(look.emissionColor.r, look.emissionColor.b);
    EXPECT_GT(look.edgeColor.r, look.edgeColor.g);
    EXPECT_GT(look.edgeColor.g, look.edgeColor.b) << "gold creases";
    EXPECT_EQ(look.blend, eng::BlendMode::Opaque);
}

} // namespace
