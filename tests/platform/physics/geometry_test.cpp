// Exact overlap tests and how colliders place their shapes in the world.
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/geometry.hpp"
#include "support/vec_near.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ruvu_test {
namespace {

using eng::OrientedBox;
using eng::Quat;
using eng::SphereShape;
using eng::Vec3;

// Takes half extents, so {1, 1, 1} is two units wide. The quaternion becomes three axes, which is
// the form OrientedBox stores.
OrientedBox box(Vec3 centre, Vec3 half, Quat rotation = Quat::identity()) {
    OrientedBox b;
    b.center = centre;
    b.halfExtents = half;
    eng::rotationAxes(rotation, b.axis);
    return b;
}

const OrientedBox kUnitBox = box({0, 0, 0}, {1, 1, 1});
const Quat kTurnedZ = Quat::euler(0, 0, 45);

struct SphereBoxCase {
    std::string name;
    SphereShape sphere;
    OrientedBox box;
    bool overlap;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in a failure instead of
// raw bytes.
void PrintTo(const SphereBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class SphereBoxOverlap : public testing::TestWithParam<SphereBoxCase> {};

TEST_P(SphereBoxOverlap, MatchesClosestPointDistance) {
    const SphereBoxCase& c = GetParam();
    EXPECT_EQ(eng::overlaps(c.sphere, c.box), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereBoxOverlap,
    testing::Values(SphereBoxCase{"CentreInside", {{0.2f, 0.3f, -0.1f}, 0.01f}, kUnitBox, true},
                    SphereBoxCase{"ReachesFace", {{1.5f, 0, 0}, 0.6f}, kUnitBox, true},
                    SphereBoxCase{"ShortOfFace", {{1.5f, 0, 0}, 0.4f}, kUnitBox, false},
                    SphereBoxCase{"TouchesFace", {{2, 0, 0}, 1}, kUnitBox, true},
                    // Inside the bounds corner but farther than the radius from the box corner.
                    SphereBoxCase{"MissesCorner", {{1.6f, 1.6f, 0}, 0.8f}, kUnitBox, false},
                    SphereBoxCase{"ReachesCorner", {{1.5f, 1.5f, 0}, 0.8f}, kUnitBox, true},
                    // The turned box's corner pokes out to x = 1.414 on the x axis.
                    SphereBoxCase{"TurnedBoxCornerOnAxis",
                                  {{1.3f, 0, 0}, 0.05f},
                                  box({0, 0, 0}, {1, 1, 1}, kTurnedZ),
                                  true},
                    SphereBoxCase{"TurnedBoxFaceOnDiagonal",
                                  {{1.2f, 1.2f, 0}, 0.3f},
                                  box({0, 0, 0}, {1, 1, 1}, kTurnedZ),
                                  false},
                    // Turned a quarter about y, the box is 0.6 wide on x, not 2.
                    SphereBoxCase{"OffCentreTurnedAboutY",
                                  {{5.5f, -3, 0.8f}, 0.1f},
                                  box({5, -3, 0}, {1, 0.25f, 0.3f}, Quat::euler(0, 90, 0)),
                                  false},
                    SphereBoxCase{"OffCentreTurnedAboutYReached",
                                  {{5.35f, -3, 0.8f}, 0.1f},
                                  box({5, -3, 0}, {1, 0.25f, 0.3f}, Quat::euler(0, 90, 0)),
                                  true}),
    [](const testing::TestParamInfo<SphereBoxCase>& param) { return param.param.name; });

struct BoxBoxCase {
    std::string name;
    OrientedBox a, b;
    bool overlap;
};
void PrintTo(const BoxBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BoxBoxOverlap : public testing::TestWithParam<BoxBoxCase> {};

TEST_P(BoxBoxOverlap, AgreesWithSeparatingAxes) {
    const BoxBoxCase& c = GetParam();
    EXPECT_EQ(eng::overlaps(c.a, c.b), c.overlap);
    // Swapped, so that an axis considered for one box and forgotten for the other shows up.
    EXPECT_EQ(eng::overlaps(c.b, c.a), c.overlap) << "the test must be symmetric";
}

const Quat kTilted = Quat::euler(0, 30, -45);
const Quat kThirty = Quat::euler(0, 0, 30);

// On the diagonal the unit box reaches 1.414 and the turned box's face 1, together 2.414. Centres
// at (2, 2) are 2.828 apart, so separate; at (1.6, 1.6) they are 2.263 apart, so overlapping. The
// parallel pairs share their axes and their half widths sum to 2 along the offset, so 1.9 overlaps
// and 2.1 does not. Exact contact, as in FacesTouch, counts as overlap.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxBoxOverlap,
    testing::Values(
        BoxBoxCase{"AlignedOverlap", kUnitBox, box({1.4f, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        BoxBoxCase{"AlignedApart", kUnitBox, box({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        BoxBoxCase{"FacesTouch", kUnitBox, box({2, 0, 0}, {1, 1, 1}), true},
        BoxBoxCase{"SmallTurnedBoxInside", kUnitBox, box({0.1f, 0, 0}, {0.2f, 0.2f, 0.2f}, kTilted),
                   true},
        // Aabb overlap; the turned box's own face normal separates them.
        BoxBoxCase{"TurnedApartOnDiagonal", kUnitBox, box({2, 2, 0}, {1, 1, 1}, kTurnedZ), false},
        BoxBoxCase{"TurnedOverlapOnDiagonal", kUnitBox, box({1.6f, 1.6f, 0}, {1, 1, 1}, kTurnedZ),
                   true},
        // Every face normal shows overlap; only an edge-edge axis separates them.
        BoxBoxCase{"ApartOnEdgeAxisOnly", kUnitBox, box({-2.5f, 0.5f, 1.5f}, {1, 1, 1}, kTilted),
                   false},
        BoxBoxCase{"TiltedOverlap", kUnitBox, box({-2.0f, 0.4f, 1.2f}, {1, 1, 1}, kTilted), true},
        // Parallel edges make the cross-product axes vanish; they must not separate anything.
        BoxBoxCase{"ParallelTurnedOverlap", box({0, 0, 0}, {1, 1, 1}, kThirty),
                   box(kThirty* Vec3{1.9f, 0, 0}, {1, 1, 1}, kThirty), true},
        BoxBoxCase{"ParallelTurnedApart", box({0, 0, 0}, {1, 1, 1}, kThirty),
                   box(kThirty* Vec3{2.1f, 0, 0}, {1, 1, 1}, kThirty), false}),
    [](const testing::TestParamInfo<BoxBoxCase>& param) { return param.param.name; });

TEST(SphereSphereOverlap, TouchingCountsAndAGapDoesNot) {
    EXPECT_TRUE(eng::overlaps(SphereShape{{0, 0, 0}, 1}, SphereShape{{2, 0, 0}, 1}));
    // The offset of 1.5 on each axis is under the summed radii of 2, but the distance is 2.121, so
    // a test of bounds alone would get this wrong.
    EXPECT_FALSE(eng::overlaps(SphereShape{{0, 0, 0}, 1}, SphereShape{{1.5f, 1.5f, 0}, 1}));
    EXPECT_TRUE(eng::overlaps(SphereShape{{0, 0, 0}, 0}, SphereShape{{0, 0, 0}, 0}));
}

TEST(RotationAxes, AreTheRotatedUnitVectors) {
    // Three different angles, so that swapped axes or a flipped sign cannot pass by symmetry.
    const Quat q = Quat::euler(20, -70, 130);
    Vec3 axes[3];
    eng::rotationAxes(q, axes);
    expectNear(axes[0], q * Vec3::right());
    expectNear(axes[1], q * Vec3::up());
    expectNear(axes[2], q * Vec3::forward());
}

TEST(OrientedBoxBounds, EncloseTheTurnedCorners) {
    const eng::Aabb b = box({1, 2, 3}, {1, 0.5f, 0}, kTurnedZ).bounds();
    expectNear(b.center, {1, 2, 3});
    // Each half extent adds its share along x and y: (1 + 0.5) * cos 45 = 1.061. The flat z side
    // stays 0.
    const float e = 1.5f * 0.70710678f;
    expectNear(b.extents, {e, e, 0});
}

class ColliderShapeTest : public testing::Test {
protected:
    eng::World world;
};

TEST_F(ColliderShapeTest, SphereUsesLargestScaleAndPlacesItsCentreOffset) {
    eng::GameObject& parent = world.createObject("parent");
    parent.transform().localScale = {1, 2, 1};
    eng::GameObject& o = world.createObject("ship", &parent.transform());
    o.transform().localPosition = {1, 0, 0};
    o.transform().localRotation = Quat::euler(0, 0, 90);
    o.transform().localScale = {1.5f, 1, -1};
    auto& sphere = o.addComponent<eng::SphereCollider>();
    sphere.radius = 0.5f;
    sphere.center = {0, 1, 0};

    const eng::WorldShape s = sphere.worldShape();
    ASSERT_EQ(s.kind, eng::WorldShape::Kind::Sphere);
    // Lossy scale (1.5, 2, -1): the largest magnitude is 2.
    EXPECT_NEAR(s.sphere.radius, 1.0f, 1e-6f);
    expectNear(s.sphere.center, o.transform().transformPoint({0, 1, 0}));
    // By hand: the offset times the lossy scale is (0, 2, 0), the quarter turn makes it (-2, 0,
    // 0), and the object's position (1, 0, 0) brings it to (-1, 0, 0).
    expectNear(s.sphere.center, {-1, 0, 0});
}

TEST_F(ColliderShapeTest, BoxTurnsWithTheObjectAndStretchesWithItsScale) {
    eng::GameObject& o = world.createObject("wall");
    o.transform().localPosition = {0, 5, 0};
    o.transform().localRotation = Quat::euler(0, 0, 90);
    o.transform().localScale = {2, -1, 1};
    auto& collider = o.addComponent<eng::BoxCollider>();
    collider.size = {2, 1, 1};
    collider.center = {1, 0, 0};

    const eng::WorldShape s = collider.worldShape();
    ASSERT_EQ(s.kind, eng::WorldShape::Kind::Box);
    // Half of size times scale, with the sign of the -1 dropped: 2 * 2 / 2 = 2 and 1 * 1 / 2 =
    // 0.5.
    expectNear(s.box.halfExtents, {2, 0.5f, 0.5f});
    // The offset of 1 is stretched to 2 and turned from x to y, so 5 + 2 = 7.
    expectNear(s.box.center, {0, 7, 0});
    const eng::Aabb b = collider.bounds();
    // The quarter turn puts the long side on y.
    expectNear(b.extents, {0.5f, 2, 0.5f});

    // A sphere beside the long side touches it, one past its end does not.
    eng::GameObject& near = world.createObject("near");
    // The wall spans y from 5 to 9 and x from -0.5 to 0.5. Here the sphere reaches x = 0.8 - 0.35
    // = 0.45, inside; at y = 9.4 it reaches down to 9.05, outside. No step runs between the two
    // checks, so intersects() must follow the transform as it stands.
    near.transform().localPosition = {0.8f, 8.9f, 0};
    auto& probe = near.addComponent<eng::SphereCollider>();
    probe.radius = 0.35f;
    EXPECT_TRUE(collider.intersects(probe));
    near.transform().localPosition = {0, 9.4f, 0};
    EXPECT_FALSE(collider.intersects(probe));
}

} // namespace
} // namespace ruvu_test
