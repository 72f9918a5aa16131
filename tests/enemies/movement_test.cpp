// Enemy movement: the diagonal flight to the offset meeting points and the flight along a path,
// with its late turn, its end and its speed on each difficulty.
#include <gtest/gtest.h>

#include <initializer_list>

#include "enemies/movement_diagonal.hpp"
#include "enemies/path_editor.hpp"
#include "enemies/path_movement.hpp"
#include "enemies/spawn_info.hpp"
#include "flow/level_initialization.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "run/difficulty_modifier.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

using eng::Vec3;

// The meeting points without any offset. The expected targets below are built from them, so moving
// either one moves the expectations with it.
constexpr Vec3 kLeft{-5, 0, -10};
constexpr Vec3 kRight{5, 0, -10};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The level's control object on a difficulty with speed multipliers 1.2 (Hard) and 1.5
// (Insane), and the two meeting points.
class EnemyMovement : public SceneFixture {
protected:
    // The difficulty goes into the store before any component exists, so a component that reads it
    // on creation already finds the chosen one. Call this before adding enemies.
    void level(int difficulty = 0) {
        store().setInt(keys::difficultySelected, difficulty);
        eng::GameObject& control = makeObject("LevelInitialization");
        control.addComponent<LevelInitialization>();
        auto& mod = control.addComponent<DifficultyModifier>();
        mod.dModH_Speed = 1.2f;
        mod.dModI_Speed = 1.5f;
        meetingL = &makeObject("DestinationL");
        meetingL->transform().localPosition = kLeft;
        makeObject("DestinationR").transform().localPosition = kRight;
    }

    // Puts the spawn index in a SpawnInfo beside the mover, which is where the offset from the
    // meeting point comes from. Left and right are separate flags, so a test can set both.
    MovementDiagonal& diagonal(int spawnPoint, bool left, bool right, float speed,
                               Vec3 at = {0, 0, 10}) {
        eng::GameObject& e = makeObject("Diagonal");
        e.transform().localPosition = at;
        e.addComponent<SpawnInfo>().m_SpawnPointIndex = spawnPoint;
        auto& m = e.addComponent<MovementDiagonal>();
        m.leftPos = left;
        m.rightPos = right;
        m.speed = speed;
        return m;
    }

    // The waypoints are children of the holder in flight order, and the refresh comes last so that
    // it finds all of them. An empty list gives a path with no waypoints.
    PathEditor& path(std::initializer_list<Vec3> points) {
        eng::GameObject& holder = makeObject("Path");
        for (const Vec3 p : points)
            makeObject("Waypoint", &holder).transform().localPosition = p;
        auto& editor = holder.addComponent<PathEditor>();
        editor.refreshPathObjs();
        return editor;
    }

    // The speed given here is the one before difficulty: the scaling happens when the enemy
    // starts, so the field can read differently after the first steps.
    PathMovement& follower(PathEditor& route, float speed, Vec3 at) {
        eng::GameObject& e = makeObject("Follower");
        e.transform().localPosition = at;
        auto& m = e.addComponent<PathMovement>();
        m.pathToFollow = route;
        m.speed = speed;
        return m;
    }

    // Frames of exactly one physics step each.
    void physicsSteps(int n) { stepFrames(n, world.time().fixedDeltaTime); }
    // The length of one step in seconds, so a mover covers speed * step() units in each.
    float step() const { return world.time().fixedDeltaTime; }

    // Null until level() has run. The right point is not kept because no test moves it.
    eng::GameObject* meetingL = nullptr;
};

// One case: a spawn index, which of the two points is aimed at (false means the right one) and the
// exact place where the flight must end.
struct Meeting {
    int spawnPoint;
    bool left;
    Vec3 target;
};

class DiagonalTarget : public EnemyMovement, public ::testing::WithParamInterface<Meeting> {};

// Neighbouring spawn points end up 2 units apart: +x of the left point, -x of the right one.
TEST_P(DiagonalTarget, FliesToTheMeetingPointOffsetByTwiceTheSpawnPointAndStaysThere) {
    const Meeting m = GetParam();
    level();
    // At 40 units per second a step covers 0.8 units. The longest flight here is under 21 units,
    // so 100 steps are far more than enough, and the exact comparisons need the flyer to land on
    // the target rather than swing around it.
    MovementDiagonal& mover = diagonal(m.spawnPoint, m.left, !m.left, 40.0f);
    physicsSteps(100);
    EXPECT_EQ(mover.transform().position(), m.target);
    EXPECT_EQ(mover.destination, m.target);
    EXPECT_EQ(mover.xDest, m.target.x);
    physicsSteps(10);
    EXPECT_EQ(mover.transform().position(), m.target);
}

// Index 3 shifts by 6, more than half the 10 units between the points, so the two targets cross
// over: x 1 for the left point and -1 for the right. Index 0 gives the points themselves.
INSTANTIATE_TEST_SUITE_P(Offsets, DiagonalTarget,
                         ::testing::Values(Meeting{3, true, kLeft + Vec3{6, 0, 0}},
                                           Meeting{3, false, kRight - Vec3{6, 0, 0}},
                                           Meeting{0, true, kLeft}, Meeting{0, false, kRight}));

TEST_F(EnemyMovement, ADiagonalFlyerFollowsItsMeetingPointWhenItMoves) {
    level();
    MovementDiagonal& mover = diagonal(1, true, false, 10.0f);
    // Twenty steps of 0.2 units cover only 4 of about 20, so the point moves while the flyer is
    // still under way. A destination worked out once at the start would end at z -10 instead of
    // 20.
    physicsSteps(20);
    meetingL->transform().localPosition = {-5, 0, 20};
    physicsSteps(200);
    expectNear(mover.transform().position(), {-3, 0, 20});
}

// The start lies midway between the points and index 0 adds no offset. Each move is 0.1 long, so
// the flyer goes to x -0.1 and back to 0; a step with only one of the moves would end at -0.1 or
// 0.1.
TEST_F(EnemyMovement, BothFlagsMakeBothMovesInOneStepTheSecondFromWhereTheFirstEnded) {
    level();
    MovementDiagonal& mover = diagonal(0, true, true, 5.0f, {0, 0, -10});
    physicsSteps(1);
    // Towards the left point along -x, then from there towards the right one along +x.
    const Vec3 first = Vec3::moveTowards({0, 0, -10}, kLeft, 5.0f * step());
    expectNear(mover.transform().position(), Vec3::moveTowards(first, kRight, 5.0f * step()));
}

// level() is left out on purpose, so no meeting point exists. Five steps look for it in vain, yet
// only one warning may be logged.
TEST_F(EnemyMovement, AMissingMeetingPointIsReportedOnceAndTheFlyerStays) {
    eng::log::Capture log;
    MovementDiagonal& mover = diagonal(2, true, false, 5.0f);
    physicsSteps(5);
    EXPECT_EQ(mover.transform().position(), (Vec3{0, 0, 10}));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("\"DestinationL\""), std::string::npos) << log.warnings()[0];
}

// Within reach, the enemy still takes one more step towards the waypoint, then turns.
TEST_F(EnemyMovement, APathTurnsToTheNextWaypointOneStepAfterComingWithinReach) {
    level();
    PathEditor& route = path({{0, 0, 10}, {10, 0, 10}});
    // 5 units per second is 0.1 a step; 1.05 short of the first waypoint.
    PathMovement& mover = follower(route, 5.0f, {0, 0, 8.95f});
    // This step goes from z 8.95 to 9.05 and the next to 9.15. The waypoint changes only in the
    // second, because the distance is measured before moving.
    physicsSteps(1);
    EXPECT_EQ(mover.currentWayPointID, 0) << "1.05 away before the step";
    physicsSteps(1);
    EXPECT_EQ(mover.currentWayPointID, 1) << "0.95 away before the step";
    expectNear(mover.transform().position(), {0, 0, 9.15f});
    physicsSteps(1);
    EXPECT_GT(mover.transform().position().x, 0.05f) << "now towards the second waypoint";
}

TEST_F(EnemyMovement, APathOfOneWaypointIsFlownToAndTheEnemyStopsThere) {
    level();
    PathEditor& route = path({{3, 0, 4}});
    // One unit a step towards a point 5 units away. The index ends at 1, one past the only
    // waypoint, and the second batch of steps shows that the enemy then holds its place.
    PathMovement& mover = follower(route, 50.0f, {0, 0, 0});
    physicsSteps(30);
    EXPECT_EQ(mover.transform().position(), (Vec3{3, 0, 4}));
    EXPECT_EQ(mover.currentWayPointID, 1);
    physicsSteps(30);
    EXPECT_EQ(mover.transform().position(), (Vec3{3, 0, 4}));
}

TEST_F(EnemyMovement, APathWithoutWaypointsMovesNothing) {
    level();
    // The start is away from the origin, so a jump to a default position of zero would show.
    PathMovement& mover = follower(path({}), 5.0f, {1, 0, 1});
    physicsSteps(10);
    EXPECT_EQ(mover.transform().position(), (Vec3{1, 0, 1}));
}

struct Speeds {
    int difficulty;
    float pathSpeed; // a path enemy of speed 5
};

class SpeedByDifficulty : public EnemyMovement, public ::testing::WithParamInterface<Speeds> {};

// Path enemies are scaled by the difficulty when they start; diagonal ones never are.
TEST_P(SpeedByDifficulty, ScalesPathSpeedOnlyDiagonalKeepsItsOwn) {
    level(GetParam().difficulty);
    // The waypoint is too far to reach in ten steps, so the distance flown gives the speed: on
    // Insane 10 * 7.5 * 0.02 = 1.5 units. The diagonal flyer starts straight above its target at z
    // 90 and drops 1 unit on every difficulty.
    PathMovement& follow = follower(path({{0, 0, 100}}), 5.0f, {0, 0, 0});
    MovementDiagonal& slice = diagonal(0, false, true, 5.0f, kRight + Vec3{0, 0, 100});
    physicsSteps(10);
    EXPECT_FLOAT_EQ(follow.speed, GetParam().pathSpeed);
    EXPECT_NEAR(follow.transform().position().z, 10 * GetParam().pathSpeed * step(), 1e-4f);
    EXPECT_NEAR(slice.transform().position().z, 90.0f - 10 * 5.0f * step(), 1e-4f);
}

// The multipliers set in level() applied to 5: 5 * 1.2 = 6 on Hard and 5 * 1.5 = 7.5 on Insane,
// while Normal leaves it alone.
INSTANTIATE_TEST_SUITE_P(Difficulties, SpeedByDifficulty,
                         ::testing::Values(Speeds{0, 5.0f}, Speeds{1, 6.0f}, Speeds{2, 7.5f}));

} // namespace
