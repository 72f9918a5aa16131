// The model block of data/enemies.json: a kind's shape, in its own colours when it names them.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/enemies/enemy_templates.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/scene_fixture.hpp"

namespace {

struct ModelCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* model; // the block's text
    eng::Color body;   // a colour the mesh must carry
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.name;
}

// The first case names no colour and so pins the fighter's default. The two saucer cases set
// "accent" and "color" separately, and the last one combines a colour with a scale.
const ModelCase kCases[] = {
    {"FighterAsUsual", R"({"kind": "fighter"})", {0.75f, 0.2f, 0.2f, 1}},
    {"FighterInGreen", R"({"kind": "fighter", "color": [0.1, 0.9, 0.2]})", {0.1f, 0.9f, 0.2f, 1}},
    {"SaucerDome", R"({"kind": "saucer", "accent": [1.0, 0.5, 0.0]})", {1.0f, 0.5f, 0.0f, 1}},
    {"SaucerBody", R"({"kind": "saucer", "color": [0.2, 0.3, 0.9]})", {0.2f, 0.3f, 0.9f, 1}},
    {"MineInGold",
     R"({"kind": "mine", "color": [0.9, 0.7, 0.1], "scale": 2})",
     {0.9f, 0.7f, 0.1f, 1}},
};

class ModelBlock : public SceneFixture, public testing::WithParamInterface<ModelCase> {};

TEST_P(ModelBlock, PaintsTheShapeInTheKindsColours) {
    const ModelCase& c = GetParam();
    eng::data::Problems problems;
    // The case's text closes its own braces; the three added at the end close the kind, the
    // enemies object and the root.
    const std::string text =
        std::string(R"({"enemies": {"Painted": {"health": {}, "model": )") + c.model + "}}}";
    content::enemies::registerEnemyTemplates(
        world, content::enemies::readEnemyKinds(text, "enemies.json", problems));
    // Checked before spawning, so that a fault in the block is reported ahead of the colour
    // mismatch it may cause.
    EXPECT_THAT(problems.lines, testing::IsEmpty());
    eng::GameObject& enemy = world.instantiate(*world.templates().find("Painted"));
    const auto renderers = enemy.getComponentsInChildren<eng::MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    const std::vector<eng::Color>& colors = renderers[0]->mesh->colors;
    // Tolerates float rounding and ignores alpha. Against a red of 0.75, 0.7504 matches and 0.752
    // does not.
    const auto near = [&](const eng::Color& v) {
        return std::abs(v.r - c.body.r) < 1e-3f && std::abs(v.g - c.body.g) < 1e-3f &&
               std::abs(v.b - c.body.b) < 1e-3f;
    };
    // One matching vertex is enough, because a shape may carry other colours on its other parts.
    EXPECT_TRUE(std::any_of(colors.begin(), colors.end(), near)) << c.name;
}

// The generator ends each test name with the case's name, such as SaucerDome, instead of its
// index.
INSTANTIATE_TEST_SUITE_P(Kinds, ModelBlock, testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Two kinds of one shape in different colours keep a mesh each.
class ModelBlocks : public SceneFixture {};

// Red names no colour and takes the mine's default. If meshes were shared by shape alone,
// whichever kind was built first would colour both.
TEST_F(ModelBlocks, TwoKindsOfOneShapeKeepTheirOwnColours) {
    eng::data::Problems problems;
    content::enemies::registerEnemyTemplates(
        world, content::enemies::readEnemyKinds(
                   R"({"enemies": {"Red": {"health": {}, "model": {"kind": "mine"}},
                       "Blue": {"health": {}, "model": {"kind": "mine", "color": [0, 0, 1]}}}})",
                   "enemies.json", problems));
    // Spawns a new enemy on each call and returns its first mesh; at(0) throws if the kind has no
    // renderer.
    const auto meshOf = [&](const char* kind) {
        eng::GameObject& e = world.instantiate(*world.templates().find(kind));
        return e.getComponentsInChildren<eng::MeshRenderer>().at(0)->mesh;
    };
    // Compares the vertex colours themselves, so two separate meshes painted alike would still
    // fail.
    EXPECT_NE(meshOf("Red")->colors, meshOf("Blue")->colors);
}

} // namespace
