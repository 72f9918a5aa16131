/*
 * Builds chains of objects and compares the world pose of the last one with values worked out by
 * hand. The pose is computed in one go and then held against the separate position, scale,
 * direction and point functions, which must agree.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.hpp"
#include "support/vec_near.hpp"

namespace {

using eng::Quat;
using eng::Vec3;

struct Link {
    Vec3 position;
    float yawDegrees;
    Vec3 scale;
};

struct PoseCase {
    const char* what;
    std::vector<Link> chain; // root first
    Vec3 point;              // in the last link's space
    Vec3 pointInWorld;
    Vec3 position, scale; // of the last link
    float yawDegrees;     // summed over the chain
};

// The world pose of the last object of a chain, worked out by hand.
const PoseCase kPoses[] = {
    {"a root", {{{1, 2, 3}, 0, {1, 1, 1}}}, {0, 0, 1}, {1, 2, 4}, {1, 2, 3}, {1, 1, 1}, 0},
    {"a child of a turned, scaled parent",
     {{{1, 0, 0}, 90, {2, 2, 2}}, {{0, 0, 1}, 0, {1, 1, 1}}},
     {0, 0, 1},
     {5, 0, 0},
     {3, 0, 0},
     {2, 2, 2},
     90},
    {"three deep, turns and scales adding up",
     {{{0, 1, 0}, 90, {2, 1, 1}}, {{1, 0, 0}, 90, {1, 1, 3}}, {{0, 0, 1}, 0, {1, 1, 1}}},
     {1, 0, 0},
     {-2, 1, -5},
     {0, 1, -5},
     {2, 1, 3},
     180},
};

// Scales multiply axis by axis, whatever turns lie between. In the three-deep case the middle link
// stands at (0, 1, -2) with scale (2, 1, 3) and a yaw of 180, so the last link's (0, 0, 1) becomes
// (0, 0, 3), turns to (0, 0, -3) and lands on (0, 1, -5).
TEST(CoreTransform, PoseIsTheWorldPlaceOfTheWholeChain) {
    for (const PoseCase& c : kPoses) {
        SCOPED_TRACE(c.what);
        eng::World world;
        eng::Transform* parent = nullptr;
        for (const Link& link : c.chain) {
            eng::Transform& t = world.createObject("link", parent).transform();
            t.localPosition = link.position;
            t.localRotation = Quat::euler(0, link.yawDegrees, 0);
            t.localScale = link.scale;
            parent = &t;
        }
        // Every case needs at least one link, or parent would still be null here.
        const eng::Transform& last = *parent;
        const eng::Transform::Pose pose = last.pose();
        expectNear(pose.position, c.position);
        expectNear(pose.scale, c.scale);
        // Compared by the direction they give, since a quaternion and its negative are the same
        // rotation.
        expectNear(pose.rotation * Vec3::forward(),
                   Quat::euler(0, c.yawDegrees, 0) * Vec3::forward());
        // The single-answer walks agree with it.
        expectNear(last.position(), c.position);
        expectNear(last.lossyScale(), c.scale);
        expectNear(last.forward(), pose.rotation * Vec3::forward());
        expectNear(last.transformPoint(c.point), c.pointInWorld);
        expectNear(last.inverseTransformPoint(c.pointInWorld), c.point);
    }
}

} // namespace
