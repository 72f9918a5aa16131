// The physics step: bodies moving, trigger and collision notifications, the sphere query,
// and what happens when handlers destroy things mid-step.
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ruvu_test {
namespace {

using eng::Collider;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;
using testing::ElementsAre;
using testing::IsEmpty;

using Log = std::vector<std::string>;

// Writes "<frame> <object> <what> <other object>" for each notification, then runs `then`.
class Recorder : public eng::Component {
public:
    // The log is borrowed, so it must outlive the notifications. Several recorders share one,
    // which is how the order between objects is seen.
    explicit Recorder(Log& log)
        : log_(&log) {}
    // Runs after the line is written, for all three kinds of notification. Left empty, nothing
    // more happens.
    std::function<void(Collider&)> then;

    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(Collider& other) override { note("hit", other); }

private:
    void note(const char* what, Collider& other) {
        // "7 enemy enter bullet" means that enemy was told of bullet in frame 7. Under
        // fixedSteps() a frame is one fixed step, so the number also counts steps.
        log_->push_back(std::to_string(world().time().frameCount) + " " + gameObject().name() +
                        " " + what + " " + other.gameObject().name());
        // A copy, as the handler may destroy this component.
        if (auto next = then)
            next(other);
    }
    Log* log_;
};

// Spelled out: GCC 12 warns falsely about "literal" + std::string at -O3.
std::string numbered(const char* prefix, int i) {
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

void expectNear(Vec3 actual, Vec3 expected) {
    // The margin covers rounding that adds up when a position is advanced in many small steps.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The members are public because the case tables hold plain functions that build their scene
// through a PhysicsTest&.
class PhysicsTest : public testing::Test {
public:
    GameObject& object(std::string name, Vec3 position, eng::Transform* parent = nullptr) {
        GameObject& o = world.createObject(std::move(name), parent);
        // Local, so with a parent the position is relative to it.
        o.transform().localPosition = position;
        return o;
    }
    eng::SphereCollider& sphere(GameObject& o, float radius, bool trigger) {
        auto& c = o.addComponent<eng::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    eng::Rigidbody& body(GameObject& o, Vec3 velocity = {}) {
        auto& b = o.addComponent<eng::Rigidbody>();
        // A body at zero velocity still matters: a pair with no body on either side is not
        // reported, as the NoBodyOnEitherSide case shows.
        b.velocity = velocity;
        return b;
    }
    // Each call adds another listener to the object, and each listener writes its own line.
    Recorder& recorder(GameObject& o) { return o.addComponent<Recorder>(log); }
    // A listening trigger bullet with a body.
    GameObject& bullet(std::string name, Vec3 position, Vec3 velocity = {}) {
        GameObject& o = object(std::move(name), position);
        sphere(o, 0.1f, true);
        body(o, velocity);
        recorder(o);
        return o;
    }
    // A listening solid enemy without a body.
    GameObject& enemy(std::string name, Vec3 position, float radius = 0.5f) {
        GameObject& o = object(std::move(name), position);
        sphere(o, radius, false);
        recorder(o);
        return o;
    }
    // One frame of exactly one fixed step per call.
    void fixedSteps(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.step(1.0 / 50);
    }
    Vec3 positionOf(GameObject& o) { return o.transform().position(); }

    eng::World world;
    Log log;
};

// ---------------------------------------------------------------- bodies

TEST_F(PhysicsTest, BodiesMoveByVelocityEachFixedStep) {
    GameObject& o = object("ship", {1, 1, 0});
    body(o, {1, -2, 0.5f});
    fixedSteps(5);
    // 5 steps of 0.02 s make 0.1 s, so x is 1 + 0.1 * 1, y is 1 - 0.1 * 2 and z is 0.1 * 0.5.
    expectNear(positionOf(o), {1.1f, 0.8f, 0.05f});
    // A long frame runs several fixed steps.
    world.step(3.0 / 50);
    // Three more steps from a single call bring the total to 0.16 s, the same as three short
    // frames would.
    expectNear(positionOf(o), {1.16f, 0.68f, 0.08f});
}

TEST_F(PhysicsTest, BodiesStandStillWhileTimeScaleIsZero) {
    GameObject& o = object("ship", {0, 0, 0});
    body(o, {0, 10, 0});
    world.setTimeScale(0);
    fixedSteps(10);
    expectNear(positionOf(o), {0, 0, 0});
    world.setTimeScale(1);
    fixedSteps(1);
    // One step's worth, 10 * 0.02: the ten frames at scale 0 must not save up time to be spent
    // now.
    expectNear(positionOf(o), {0, 0.2f, 0});
}

TEST_F(PhysicsTest, VelocityIsInWorldSpaceUnderATurnedScaledParent) {
    GameObject& parent = object("formation", {5, 0, 0});
    parent.transform().localRotation = Quat::euler(0, 0, 90);
    parent.transform().localScale = {3, 3, 3};
    GameObject& o = object("wingman", {1, 0, 0}, &parent.transform());
    const Vec3 start = positionOf(o);
    body(o, {1, 0, 0});
    fixedSteps(1);
    // 1 * 0.02 along world x. Taken in the parent's space, the move would be turned to y and
    // tripled to 0.06.
    expectNear(positionOf(o), start + Vec3{0.02f, 0, 0});
}

TEST_F(PhysicsTest, DisabledOrInactiveBodiesStayPut) {
    GameObject& a = object("disabled", {0, 0, 0});
    // Two ways of switching off: here the body component alone, below the whole object that
    // carries it.
    body(a, {1, 0, 0}).setEnabled(false);
    GameObject& b = object("inactive", {0, 0, 0});
    body(b, {1, 0, 0});
    b.setActive(false);
    fixedSteps(3);
    expectNear(positionOf(a), {0, 0, 0});
    expectNear(positionOf(b), {0, 0, 0});
}

TEST_F(PhysicsTest, MovePositionLandsAtTheNextFixedStepInPlaceOfThatStepsVelocity) {
    GameObject& o = object("ship", {0, 0, 0});
    eng::Rigidbody& b = body(o, {10, 0, 0});
    // Queued, not applied at once. The next step lands on x = 3 exactly, not 3.2, and the step
    // after adds 10 * 0.02 again, so the target replaces the velocity for a single step.
    b.movePosition({3, 3, 0});
    expectNear(positionOf(o), {0, 0, 0});
    fixedSteps(1);
    expectNear(positionOf(o), {3, 3, 0});
    fixedSteps(1);
    expectNear(positionOf(o), {3.2f, 3, 0});
}

// ---------------------------------------------------------------- notifications

TEST_F(PhysicsTest, BulletPassingThroughAnEnemyEntersOnceAndExitsOnce) {
    enemy("enemy", {0, 5, 0});
    GameObject& shot = bullet("bullet", {0, 3.1f, 0}, {0, 10, 0});
    // 0.2 units a step: it overlaps the enemy after steps 7 to 12.
    fixedSteps(20);
    // They overlap while the centres are within 0.5 + 0.1 = 0.6, that is for y from 4.4 to 5.6.
    // Step 6 is at 4.3 and step 7 at 4.5; step 12 is at 5.5 and step 13 at 5.7. The enemy's
    // collider was registered first, so the enemy is told first.
    EXPECT_THAT(log, ElementsAre("7 enemy enter bullet", "7 bullet enter enemy",
                                 "13 enemy exit bullet", "13 bullet exit enemy"));
    expectNear(positionOf(shot), {0, 7.1f, 0});
}

TEST_F(PhysicsTest, TheBodysObjectHearsOnceWhenTheColliderIsOnAChild) {
    enemy("enemy", {0, 0, 0});
    GameObject& ship = object("ship", {0, 0.4f, 0});
    body(ship);
    recorder(ship);
    GameObject& nose = object("nose", {0, 0, 0}, &ship.transform());
    sphere(nose, 0.1f, true);
    recorder(nose);
    fixedSteps(2);
    // The centres are 0.4 apart and the radii sum to 0.6, so they touch from the first step. The
    // enemy is told of the nose, whose collider it met, and not of the ship. The ship hears
    // because the nose's collider belongs to its body.
    EXPECT_THAT(log, ElementsAre("1 enemy enter nose", "1 nose enter enemy", "1 ship enter enemy"));
}

// A boss with a body and a hit box, and a lance that passes through both: one entry and one
// exit per object, the exit when the last of its colliders is left behind.
TEST_F(PhysicsTest, AnObjectWithTwoCollidersIsEnteredOnceAndLeftOnce) {
    GameObject& boss = enemy("boss", {0, 5, 0});
    auto& box = boss.addComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {0.4f, 2.4f, 0.4f}; // reaches from 3.8 to 6.2, past the body from 4.5 to 5.5
    bullet("lance", {0, 3.1f, 0}, {0, 10, 0});
    fixedSteps(20);
    // The lance's front is at 3.1 + 0.6 + 0.1 = 3.8 after step 3, where the box begins. The solid
    // sphere is met and left in between without a further line, and at step 17 the lance's rear,
    // 6.5 - 0.1 = 6.4, is past the box's end at 6.2.
    EXPECT_THAT(log, ElementsAre("3 boss enter lance", "3 lance enter boss", "17 boss exit lance",
                                 "17 lance exit boss"));
}

TEST_F(PhysicsTest, TheLastOfTwoCollidersToLeaveSendsTheExitEvenAfterOneWasDisabled) {
    GameObject& boss = enemy("boss", {0, 0, 0});
    // Same place and size as the boss's first collider, so the shot touches both at once and the
    // boss is still entered once.
    auto& second = sphere(boss, 0.5f, true);
    GameObject& shot = bullet("shot", {0, 0, 0});
    fixedSteps(1);
    second.setEnabled(false); // drops its overlap without an exit
    fixedSteps(1);
    // A jump far out of reach, which ends the remaining overlap in step 3. Step 2 logs nothing,
    // because the first collider still holds the contact.
    shot.getComponent<eng::Rigidbody>()->movePosition({0, 10, 0});
    fixedSteps(1);
    EXPECT_THAT(log, ElementsAre("1 boss enter shot", "1 shot enter boss", "3 boss exit shot",
                                 "3 shot exit boss"));
}

TEST_F(PhysicsTest, SolidCollidersReportOneCollisionEnterAndPassThrough) {
    enemy("rock", {0, 1, 0});
    GameObject& ship = object("ship", {0, 0, 0});
    sphere(ship, 0.25f, false);
    eng::Rigidbody& b = body(ship, {0, 5, 0});
    recorder(ship);
    // 0.1 a step; touching from step 3 (y = 0.3) to 17 (y = 1.7).
    fixedSteps(25);
    // Contact needs a distance of at most 0.5 + 0.25 = 0.75. Leaving at step 18 is not reported to
    // anyone, and the ship is neither stopped nor pushed: 25 * 0.1 = 2.5.
    EXPECT_THAT(log, ElementsAre("3 rock hit ship", "3 ship hit rock"));
    expectNear(positionOf(ship), {0, 2.5f, 0});

    // Coming back is a new contact.
    log.clear();
    // From 2.5 the ship falls 0.1 a step and is at 1.7, within reach of the rock again, on the 8th
    // step, which is frame 25 + 8 = 33.
    b.velocity = {0, -5, 0};
    fixedSteps(10);
    EXPECT_THAT(log, ElementsAre("33 rock hit ship", "33 ship hit rock"));
}

struct QuietCase {
    std::string name;
    // Takes the fixture by reference, so a row can build its scene with the same helpers as the
    // other tests.
    std::function<void(PhysicsTest&)> build;
};
void PrintTo(const QuietCase& c, std::ostream* os) {
    *os << c.name;
}

class QuietPairs : public PhysicsTest, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietPairs, ReportNothing) {
    GetParam().build(*this);
    fixedSteps(3);
    EXPECT_THAT(log, IsEmpty());
    // An empty log could also mean that a handler was skipped; the count shows that no contact was
    // recorded at all.
    EXPECT_EQ(eng::physics(world).contactCount(), 0u);
}

// Each scene puts its colliders on top of each other, so distance cannot explain the silence: the
// condition in the row's name has to.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuietPairs,
    testing::Values(QuietCase{"NoBodyOnEitherSide",
                              [](PhysicsTest& fx) {
                                  for (const char* name : {"a", "b"}) {
                                      GameObject& o = fx.object(name, {0, 0, 0});
                                      fx.sphere(o, 1, true);
                                      fx.recorder(o);
                                  }
                              }},
                    QuietCase{
                        "TwoCollidersOfOneBody",
                        [](PhysicsTest& fx) {
                            GameObject& ship = fx.object("ship", {0, 0, 0});
                            fx.body(ship, {1, 0, 0});
                            fx.recorder(ship);
                            // Both parts ride on the ship's body and overlap the whole time.
                            // Sharing a body rules the pair out, so neither the parts nor the ship
                            // may hear of it.
                            for (const char* name : {"left", "right"}) {
                                GameObject& part = fx.object(name, {0, 0, 0}, &ship.transform());
                                fx.sphere(part, 1, true);
                                fx.recorder(part);
                            }
                        }},
                    QuietCase{"TwoCollidersOfOneObject",
                              [](PhysicsTest& fx) {
                                  GameObject& ship = fx.object("ship", {0, 0, 0});
                                  fx.body(ship);
                                  fx.sphere(ship, 1, true);
                                  // One trigger and one solid collider, overlapping on a single
                                  // object.
                                  fx.sphere(ship, 0.5f, false);
                                  fx.recorder(ship);
                              }},
                    QuietCase{"DisabledCollider",
                              [](PhysicsTest& fx) {
                                  GameObject& a = fx.object("a", {0, 0, 0});
                                  fx.body(a);
                                  fx.sphere(a, 1, true).setEnabled(false);
                                  fx.recorder(a);
                                  GameObject& b = fx.object("b", {0, 0, 0});
                                  fx.sphere(b, 1, true);
                                  fx.recorder(b);
                              }},
                    QuietCase{"InactiveObject",
                              [](PhysicsTest& fx) {
                                  GameObject& a = fx.object("a", {0, 0, 0});
                                  fx.body(a);
                                  fx.sphere(a, 1, true);
                                  fx.recorder(a);
                                  GameObject& b = fx.object("b", {0, 0, 0});
                                  fx.sphere(b, 1, true);
                                  fx.recorder(b);
                                  // Switched off last, with its collider and recorder already in
                                  // place.
                                  b.setActive(false);
                              }},
                    QuietCase{"DisabledBody",
                              [](PhysicsTest& fx) {
                                  GameObject& a = fx.object("a", {0, 0, 0});
                                  // A body that is switched off counts as none, so this must come
                                  // out like NoBodyOnEitherSide.
                                  fx.body(a).setEnabled(false);
                                  fx.sphere(a, 1, true);
                                  fx.recorder(a);
                                  GameObject& b = fx.object("b", {0, 0, 0});
                                  fx.sphere(b, 1, true);
                              }}),
    [](const testing::TestParamInfo<QuietCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, EventsFollowRegistrationOrderNotMemoryOrder) {
    // Freed handle slots are handed out again last-freed first, so the objects below get
    // handles in an order unlike their creation order.
    for (int i = 0; i < 8; ++i)
        world.destroy(object(numbered("scrap", i), {0, 0, 0}));
    // Uses up frame 1, which is why the lines expected below begin with 2.
    fixedSteps(1);
    for (const char* name : {"e0", "e1", "e2"})
        sphere(object(name, {0, 0, 0}), 0.5f, true);
    bullet("b", {0, 0, 0});
    // Added after the bullet's own recorder, so the order in which listeners were added cannot
    // explain the result.
    for (const char* name : {"e0", "e1", "e2"})
        recorder(*world.find(name));
    fixedSteps(1);
    // Pairs come in the order in which the e colliders were made, and within a pair the object of
    // the earlier collider is told first.
    EXPECT_THAT(log, ElementsAre("2 e0 enter b", "2 b enter e0", "2 e1 enter b", "2 b enter e1",
                                 "2 e2 enter b", "2 b enter e2"));
}

// ---------------------------------------------------------------- leaving mid-contact

TEST_F(PhysicsTest, DestroyingTheOtherObjectInsideOnTriggerEnterStopsItsCalls) {
    GameObject& first = enemy("enemyA", {0, 0, 0});
    enemy("enemyB", {0, 0, 0});
    // A second recorder on enemyA, behind the one that enemy() adds. Both are told of the same
    // entry, so the log holds two equal lines, and the second listener does the destroying.
    auto& killer = first.addComponent<Recorder>(log);
    killer.then = [this](Collider& other) { world.destroy(other.gameObject()); };
    bullet("bullet", {0, 0, 0});
    fixedSteps(1);
    // enemyA's two listeners hear it; the bullet is then spent: it hears nothing, and
    // enemyB, whose turn came after, is not told about it.
    EXPECT_THAT(log, ElementsAre("1 enemyA enter bullet", "1 enemyA enter bullet"));
    // Later steps must bring neither an exit nor a late entry for the destroyed bullet.
    fixedSteps(3);
    EXPECT_EQ(world.find("bullet"), nullptr);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PhysicsTest, ABulletThatDestroysItselfStillReachesTheEnemyItHit) {
    GameObject& shot = bullet("bullet", {0, 0, 0});
    // The bullet's collider is made before the enemies', so the bullet is told first and has
    // destroyed itself by the time enemyA's turn comes.
    shot.getComponent<Recorder>()->then = [&shot, this](Collider&) { world.destroy(shot); };
    recorder(shot); // must not hear it: its object is gone by then
    enemy("enemyA", {0, 0, 0});
    enemy("enemyB", {0, 0, 0});
    fixedSteps(2);
    // The pair with enemyA had begun, so enemyA is still told; the pair with enemyB had not, so it
    // is dropped. In the test above, the destroyed object was the one still waiting to be told,
    // and it heard nothing.
    EXPECT_THAT(log, ElementsAre("1 bullet enter enemyA", "1 enemyA enter bullet"));
}

TEST_F(PhysicsTest, AHandlerMayClearTheSceneAtOnce) {
    GameObject& boss = enemy("boss", {0, 0, 0});
    // This destroys the recorder whose handler is running, along with both bullets. note() can
    // cope because it calls a copy of `then` and touches no member afterwards.
    boss.getComponent<Recorder>()->then = [this](Collider&) { world.destroySceneObjects(); };
    bullet("bullet", {0, 0, 0});
    bullet("bullet2", {0, 0, 0});
    fixedSteps(3);
    EXPECT_THAT(log, ElementsAre("1 boss enter bullet"));
    EXPECT_EQ(world.liveObjectCount(), 0u);
    // The physics world must let go of its colliders together with the objects.
    EXPECT_EQ(eng::physics(world).colliderCount(), 0u);
}

struct LeaveCase {
    std::string name;
    // Gets the shot itself; a row reaches the carrier or the collider from there.
    std::function<void(eng::World&, GameObject& shot)> leave;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeavingWhileTouching : public PhysicsTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingWhileTouching, SendsNoExit) {
    enemy("enemy", {0, 0, 0});
    GameObject& carrier = object("carrier", {0, 0, 0});
    body(carrier);
    // The body sits on the parent and the collider on the child, so destroying either object takes
    // the collider away. The carrier has no recorder, which keeps the log to two lines.
    GameObject& shot = object("shot", {0, 0, 0}, &carrier.transform());
    sphere(shot, 0.1f, true);
    recorder(shot);
    fixedSteps(1);
    // Asserted, since without a contact to begin with the silence below would prove nothing.
    ASSERT_THAT(log, ElementsAre("1 enemy enter shot", "1 shot enter enemy"));
    log.clear();

    GetParam().leave(world, shot);
    fixedSteps(3);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(eng::physics(world).contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingWhileTouching,
    testing::Values(
        LeaveCase{"ObjectDestroyed", [](eng::World& w, GameObject& s) { w.destroy(s); }},
        LeaveCase{
            "ParentDestroyed",
            [](eng::World& w, GameObject& s) { w.destroy(s.transform().parent()->gameObject()); }},
        LeaveCase{"ColliderDestroyed",
                  [](eng::World& w, GameObject& s) {
                      // The shot and its recorder live on here, as they do when the collider is
                      // just disabled, so there is still a listener that an exit could reach.
                      w.destroy(*s.getComponent<eng::SphereCollider>());
                  }},
        LeaveCase{"ColliderDisabled",
                  [](eng::World&, GameObject& s) {
                      s.getComponent<eng::SphereCollider>()->setEnabled(false);
                  }},
        LeaveCase{"ObjectDeactivated", [](eng::World&, GameObject& s) { s.setActive(false); }}),
    [](const testing::TestParamInfo<LeaveCase>& param) { return param.param.name; });

TEST_F(PhysicsTest, AColliderEnabledAgainInsideATriggerEntersAgain) {
    enemy("enemy", {0, 0, 0});
    GameObject& shot = bullet("shot", {0, 0, 0});
    auto* collider = shot.getComponent<eng::SphereCollider>();
    fixedSteps(1);
    // Off for one whole step: the old contact is dropped in frame 2 without an exit, so frame 3
    // counts as a fresh entry.
    collider->setEnabled(false);
    fixedSteps(1);
    collider->setEnabled(true);
    fixedSteps(1);
    EXPECT_THAT(log, ElementsAre("1 enemy enter shot", "1 shot enter enemy", "3 enemy enter shot",
                                 "3 shot enter enemy"));
}

// ---------------------------------------------------------------- the sphere query

TEST_F(PhysicsTest, OverlapSphereCountsEveryColliderInRegistrationOrder) {
    // No step runs before the query and nothing here has a body, so an enabled collider on an
    // active object has to be enough to be found.
    GameObject& twin = object("twin", {0, 0, 0});
    auto& left = sphere(twin, 0.3f, false);
    left.center = {-0.5f, 0, 0};
    auto& right = sphere(twin, 0.3f, false);
    right.center = {0.5f, 0, 0};
    // Its near side is at 1.7 - 0.2 = 1.5, inside a query of 1.6 and outside one of 1.4.
    auto& trigger = sphere(object("pickup", {1.7f, 0, 0}), 0.2f, true);
    GameObject& crate = object("crate", {0, 2.2f, 0});
    crate.transform().localRotation = Quat::euler(0, 0, 45);
    auto& box = crate.addComponent<eng::BoxCollider>();
    // The turned box's lowest corner is at 2.2 - 0.707 = 1.49, inside the query's reach.
    sphere(object("far", {0, 2.2f, 0}), 0.1f, false); // beyond reach (the crate's centre)
    GameObject& sleeping = object("sleeping", {0, 0, 0});
    sphere(sleeping, 1, false);
    sleeping.setActive(false);
    sphere(object("off", {0, 0, 0}), 1, false).setEnabled(false);
    world.destroy(trigger.gameObject(), 100.0); // not due yet: still there
    // Destroyed without a delay, so the query must leave it out at once, though no frame has
    // passed.
    GameObject& doomed = object("doomed", {0, 0, 0});
    sphere(doomed, 1, false);
    world.destroy(doomed);

    std::vector<Collider*> hits = eng::physics(world).overlapSphere({0, 0, 0}, 1.6f);
    EXPECT_THAT(hits, ElementsAre(&left, &right, &trigger, &box));
    // With a reach of 1.4, the pickup at 1.5 and the crate's corner at 1.49 both drop out.
    EXPECT_THAT(eng::physics(world).overlapSphere({0, 0, 0}, 1.4f), ElementsAre(&left, &right));
}

// ---------------------------------------------------------------- broadphase

// How many live trigger contacts each object hears about, by (listener, other object).
using Heard = std::map<std::pair<std::string, std::string>, int>;

// Keeps `Heard` up to date from enter and exit calls.
class ContactTracker : public eng::Component {
public:
    explicit ContactTracker(Heard& heard)
        : heard_(&heard) {}
    void onTriggerEnter(Collider& other) override {
        // The count can pass 1: a carrier that meets an object itself and also through something
        // it carries is told once for each. A new key starts at 0.
        ++(*heard_)[{gameObject().name(), other.gameObject().name()}];
    }
    void onTriggerExit(Collider& other) override {
        auto it = heard_->find({gameObject().name(), other.gameObject().name()});
        // On failure this returns from the handler, so the end iterator is not used below.
        ASSERT_NE(it, heard_->end()) << "exit without enter";
        // Erased at zero, because the whole map is compared with the one from bruteForce(), which
        // holds no zero counts.
        if (--it->second == 0)
            heard_->erase(it);
        ++exits;
    }
    int exits = 0;

private:
    Heard* heard_;
};

class BroadphaseTest : public PhysicsTest, public testing::WithParamInterface<float> {
protected:
    // Shapes of mixed size and kind over a play field: some carried by another object's body,
    // a screen-wide trigger, and a few strays far off the field.
    // With `tagged`, free objects are tagged "A", "B" or "C" in turn and carried ones stay
    // untagged, so they take their carrier's layer.
    void scatter(int count, bool tagged = false) {
        // A fixed seed, so that a failure can be run again with the same scene.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-10, 10), y(-18, 18), unit(0, 1);
        std::vector<GameObject*> carriers;
        for (int i = 0; i < count; ++i) {
            // About one object in ten, once there is a carrier to ride on. Its position is then
            // local, within 1 unit of the carrier's origin on x and y before the carrier's turn.
            const bool carried = !carriers.empty() && unit(rng) < 0.1f;
            GameObject& o =
                carried ? object(numbered("o", i), {2 * unit(rng) - 1, 2 * unit(rng) - 1, 0},
                                 &carriers[rng() % carriers.size()]->transform())
                        : object(numbered("o", i), {x(rng), y(rng), unit(rng) - 0.5f});
            // The index picks the letter: object 4 gets 'A' + 4 % 3, which is B.
            if (tagged && !carried)
                o.setTag(std::string(1, static_cast<char>('A' + i % 3)));
            o.transform().localRotation = Quat::euler(0, 0, 360 * unit(rng));
            if (unit(rng) < 0.6f) {
                auto& s = o.addComponent<eng::SphereCollider>();
                // The product of two draws leans towards small values, so many small spheres mix
                // with a few of up to 1.25.
                s.radius = 0.05f + 1.2f * unit(rng) * unit(rng);
            } else {
                auto& b = o.addComponent<eng::BoxCollider>();
                b.size = {0.1f + 2 * unit(rng), 0.1f + 2 * unit(rng), 0.5f};
            }
            // Carried objects get no body of their own, so their colliders attach to the
            // carrier's. The pointers kept in `carriers` rely on objects staying in place while
            // more are created.
            if (!carried && unit(rng) < 0.5f) {
                body(o, {4 * unit(rng) - 2, 8 * unit(rng) - 4, 0});
                carriers.push_back(&o);
            }
        }
        GameObject& field = object("field", {0, 0, 0});
        field.addComponent<eng::BoxCollider>().size = {12, 20, 1};
        // The first two are half a unit apart; the second has no body and stays put while the
        // first drifts.
        const Vec3 strays[] = {{4000, -2500, 0}, {4000.5f, -2500, 0}, {-3000, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            GameObject& o = object(numbered("stray", i), strays[i]);
            o.addComponent<eng::SphereCollider>();
            if (i != 1)
                body(o, {1, 0, 0});
        }
        // One pass at the end, so the field and the strays are covered too. Each object has a
        // single collider and so gets a single tracker.
        for (Collider* c : world.findObjectsOfType<Collider>()) {
            c->isTrigger = true;
            c->gameObject().addComponent<ContactTracker>(tracked);
            all.push_back(c);
        }
    }
    // Every overlapping pair that counts, told to each collider's object and its body's.
    Heard bruteForce(std::size_t& pairs) {
        Heard out;
        pairs = 0;
        auto tell = [&out](const Collider& self, const Collider& other) {
            ++out[{self.gameObject().name(), other.gameObject().name()}];
            // The object with the body is told as well, unless it is the collider's own object,
            // which the line above has already counted.
            const eng::Rigidbody* body = self.attachedRigidbody();
            if (body != nullptr && &body->gameObject() != &self.gameObject())
                ++out[{body->gameObject().name(), other.gameObject().name()}];
        };
        // Starting j past i visits each pair once: scatter(400) makes 404 colliders, so 404 * 403
        // / 2 = 81406 pairs a frame.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const eng::Rigidbody* a = all[i]->attachedRigidbody();
                const eng::Rigidbody* b = all[j]->attachedRigidbody();
                const eng::PhysicsWorld& physics = eng::physics(world);
                // a == b covers two cases at once: both colliders on one body, and no body on
                // either side, where both pointers are null.
                if (a == b || !all[i]->intersects(*all[j]) ||
                    !physics.layersMeet(physics.layerOf(*all[i]), physics.layerOf(*all[j])))
                    continue;
                tell(*all[i], *all[j]);
                tell(*all[j], *all[i]);
                ++pairs;
            }
        return out;
    }

    // Pointers to the world's own colliders, usable as long as a test destroys none of them.
    std::vector<Collider*> all;
    Heard tracked;
};

TEST_P(BroadphaseTest, FindsExactlyThePairsABruteForceSearchFinds) {
    eng::physics(world).setCellSize(GetParam());
    scatter(400);
    int exits = 0;
    for (int frame = 0; frame < 12; ++frame) {
        fixedSteps(1);
        std::size_t pairs = 0;
        const Heard expected = bruteForce(pairs);
        // Compared after every step and not just at the end, so a late entry or exit shows in the
        // frame where it goes wrong.
        ASSERT_EQ(tracked, expected) << "frame " << frame;
        ASSERT_EQ(eng::physics(world).contactCount(), pairs);
    }
    for (Collider* c : all)
        exits += c->getComponent<ContactTracker>()->exits;
    EXPECT_GT(exits, 0) << "the scene should move enough for some contacts to end";
}

// Layers: A meets only B; B meets A and itself; C meets C and the untagged (layer 0).
TEST_P(BroadphaseTest, LayersThatDoNotMeetNeverPair) {
    eng::PhysicsWorld& physics = eng::physics(world);
    physics.setCellSize(GetParam());
    physics.setLayerOfTag("A", 1);
    physics.setLayerOfTag("B", 2);
    physics.setLayerOfTag("C", 3);
    // Indexed by layer number, with 0 for the untagged. Keep it symmetric: the loop below sets
    // each pair in both orders, and a layer rule has no direction.
    const bool meet[4][4] = {{true, false, false, true},
                             {false, false, true, false},
                             {false, true, true, false},
                             {true, false, false, true}};
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            physics.setLayersMeet(a, b, meet[a][b]);
    scatter(400, true);
    std::size_t found = 0;
    for (int frame = 0; frame < 8; ++frame) {
        fixedSteps(1);
        std::size_t pairs = 0;
        // bruteForce() asks the same layerOf() and layersMeet(), so what is checked here is that
        // the stepped world applies them to the pairs it finds, carried objects included.
        const Heard expected = bruteForce(pairs);
        ASSERT_EQ(tracked, expected) << "frame " << frame;
        ASSERT_EQ(physics.contactCount(), pairs);
        found += pairs;
    }
    // Guards against a scene where nothing may meet and two empty results agree.
    EXPECT_GT(found, 0u) << "some layers should still meet";
}

TEST_F(PhysicsTest, AColliderTakesTheLayerOfTheNearestTaggedObjectAbove) {
    eng::PhysicsWorld& physics = eng::physics(world);
    physics.setLayerOfTag("Ship", 4);
    physics.setLayerOfTag("Shot", 31);
    physics.setLayerOfTag("Ignored", 32); // out of range: no layer
    physics.setLayerOfTag("Ship", 5);     // given again: the last one counts
    GameObject& ship = object("ship", {});
    ship.setTag("Ship");
    // Has no tag of its own, so its layer must come from the ship above it. The shot below it has
    // one, which is nearer than the ship's.
    GameObject& wing = object("wing", {}, &ship.transform());
    GameObject& shot = object("shot", {}, &wing.transform());
    shot.setTag("Shot");
    GameObject& odd = object("odd", {});
    odd.setTag("Ignored");
    const std::pair<GameObject*, int> cases[] = {
        {&ship, 5}, {&wing, 5}, {&shot, 31}, {&odd, 0}, {&object("plain", {}), 0}};
    for (const auto& [o, layer] : cases)
        EXPECT_EQ(physics.layerOf(sphere(*o, 0.5f, true)), layer) << o->name();
    EXPECT_TRUE(physics.layersMeet(5, 31)) << "every two layers meet until told otherwise";
    // Set as (31, 5) and read back as (5, 31), so the order of the two must not matter. An index
    // out of range, such as -1, reads as not meeting.
    physics.setLayersMeet(31, 5, false);
    EXPECT_FALSE(physics.layersMeet(5, 31));
    EXPECT_FALSE(physics.layersMeet(-1, 5));
}

// 0 picks the size itself; a tiny cell spreads shapes over many cells and sends big ones
// past the grid; a huge one puts everything in one cell.
INSTANTIATE_TEST_SUITE_P(CellSizes, BroadphaseTest, testing::Values(0.0f, 0.15f, 100.0f));

} // namespace
} // namespace ruvu_test
