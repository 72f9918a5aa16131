// The level's paths as the builder lays them out, and the movement blocks of data/enemies.json
// that put the diagonal and path movers on an enemy.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "content/enemies/enemy_templates.hpp"
#include "content/levels/level_kit.hpp"
#include "enemies/movement_diagonal.hpp"
#include "enemies/path_editor.hpp"
#include "enemies/path_movement.hpp"
#include "flow/level_initialization.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody.hpp"
#include "support/scene_fixture.hpp"

namespace {

using content::levels::Waypoint;
using eng::Vec3;
using testing::ElementsAre;
using testing::HasSubstr;

class MovementBlocks : public SceneFixture {
protected:
    // A level with the path "Hook": A, then B with its children C (itself holding D) and E,
    // then F; the enemy kinds of `enemies`.
    void build(const std::string& enemies) {
        content::levels::LevelRow row;
        row.paths.push_back(
            {"Hook",
             {Waypoint{{0, 0, 1}, {}},
              Waypoint{{0, 0, 2},
                       {Waypoint{{0, 0, 3}, {Waypoint{{0, 0, 4}, {}}}}, Waypoint{{0, 0, 5}, {}}}},
              Waypoint{{0, 0, 6}, {}}}});
        content::level::buildWaypoints(world, row);
        const auto kinds = content::enemies::readEnemyKinds(enemies, "enemies.json", problems);
        content::enemies::registerEnemyTemplates(world, kinds);
    }
    eng::GameObject& spawn(const char* kind) {
        return world.instantiate(*world.templates().find(kind));
    }
    static std::string kind(const std::string& movement) {
        return R"({"enemies": {"Flyer": {"model": {"kind": "fighter"}, "health": {},
                   "movement": )" +
               movement + "}}}";
    }
    eng::data::Problems problems;
};

TEST_F(MovementBlocks, APathHoldsItsWaypointsDepthFirstEachParentBeforeItsChildren) {
    build(R"({"enemies": {}})");
    const PathEditor* path = world.find("Hook")->getComponent<PathEditor>();
    ASSERT_NE(path, nullptr);
    std::vector<float> order;
    for (const eng::Ref<eng::GameObject>& w : path->pathObjs)
        order.push_back(w->transform().position().z);
    EXPECT_THAT(order, ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(MovementBlocks, APathFlyerFollowsTheLevelPathOfItsName) {
    build(kind(R"({"kind": "path", "path": "Hook", "speed": 4.5, "reachDistance": 0.5})"));
    EXPECT_THAT(problems.lines, testing::IsEmpty());
    const PathMovement* m = spawn("Flyer").getComponent<PathMovement>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->pathToFollow.get(), world.find("Hook")->getComponent<PathEditor>());
    EXPECT_EQ(m->pathName, "Hook");
    EXPECT_EQ(m->speed, 4.5f);
    EXPECT_EQ(m->reachDistance, 0.5f);
}

TEST_F(MovementBlocks, APathTheLevelLacksIsReportedOnceAScene) {
    build(kind(R"({"kind": "path", "path": "Loop", "speed": 3})"));
    eng::log::Capture log;
    auto spawnThree = [&] {
        for (int i = 0; i < 3; ++i) {
            eng::GameObject& e = spawn("Flyer");
            EXPECT_EQ(e.getComponent<PathMovement>(), nullptr);
            EXPECT_EQ(e.getComponent<eng::Rigidbody>()->velocity, (Vec3{0, 0, -3}));
        }
    };
    spawnThree();
    // The other lines are the enemies' own, missing the level's control object.
    EXPECT_THAT(log.warnings(), testing::Contains(HasSubstr("path \"Loop\"")).Times(1));
    // A level's run control makes it another scene, where the fault is told again, once.
    world.createObject("LevelInitialization").addComponent<LevelInitialization>();
    spawnThree();
    EXPECT_THAT(log.warnings(), testing::Contains(HasSubstr("path \"Loop\"")).Times(2));
}

TEST_F(MovementBlocks, ADiagonalFlyerTakesItsSideAndSpeed) {
    build(kind(R"({"kind": "diagonal", "rightPos": true, "speed": 6})"));
    EXPECT_THAT(problems.lines, testing::IsEmpty());
    const MovementDiagonal* m = spawn("Flyer").getComponent<MovementDiagonal>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->leftPos);
    EXPECT_TRUE(m->rightPos);
    EXPECT_EQ(m->speed, 6.0f);
}

// Blocks that cannot move their enemy as meant, each one line naming the key path.
TEST_F(MovementBlocks, MovementsThatGoNowhereAreNamed) {
    build(R"({"enemies": {
        "Still": {"model": {"kind": "fighter"}, "health": {}, "movement": {"kind": "diagonal"}},
        "Lost": {"model": {"kind": "fighter"}, "health": {},
                 "movement": {"kind": "path", "speed": 2}}}})");
    EXPECT_THAT(problems.lines,
                testing::UnorderedElementsAre(
                    testing::AllOf(HasSubstr("Still.movement"), HasSubstr("\"leftPos\"")),
                    testing::AllOf(HasSubstr("Lost.movement"), HasSubstr("\"path\""))));
    EXPECT_EQ(spawn("Lost").getComponent<eng::Rigidbody>()->velocity, (Vec3{0, 0, -2}));
}

} // namespace
