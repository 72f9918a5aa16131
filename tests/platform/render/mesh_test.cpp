/*
 * Builds meshes in code and checks their geometry, their edge marking, and the matrices that move
 * and project points. The parameterised cases each hold a factory, whose mesh goes through the
 * shared solid check. The other tests call the shape functions directly and compare the results
 * with counts or coordinates that can be worked out by hand. No state passes from one test to
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/mat4.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_checks.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace {

using eng::Mesh;
using eng::Vec3;
using mesh_checks::glowingEdges;

// The factory runs in the test body, so a shape is built when its case runs and not when the suite
// is registered. Setting convex adds the check that no facet faces the centre of the bounds, which
// need not hold for a shape made of separate pieces.
struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    bool convex;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsClosedFacesOutwardAndIsFlatShaded) {
    mesh_checks::expectSolidFlatShaded(GetParam().make(), GetParam().convex);
}

// The last argument turns the name field into the test's name, so each name must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"box",
                                [] {
                                    return eng::shapes::box({1, 2, 3});
                                },
                                true},
                      ShapeCase{"icosphere", [] { return eng::shapes::icosphere(0.5f, 1); }, true},
                      ShapeCase{"loftedPieces",
                                [] {
                                    // A lofted spire with a box beside it, mirrored: written in
                                    // either winding, every piece comes out facing outward.
                                    eng::shapes::MeshBuilder b;
                                    // The second ring is turned by half a step, 36 degrees for
                                    // five corners, and the last ring is a single point that ends
                                    // the spire in a tip.
                                    b.loft({eng::shapes::ring(0.5f, -0.5f, 5),
                                            eng::shapes::ring(0.3f, 0.4f, 5, 0.5f),
                                            {{0, 1.0f, 0}}},
                                           eng::Color::white());
                                    b.closePart();
                                    b.box({1.2f, 0, 0}, {0.4f, 0.3f, 0.8f}, eng::Color::white());
                                    // A reflection reverses the winding of each triangle, so
                                    // without a correction the signed volume would come out
                                    // negative.
                                    b.mirrorX();
                                    return b.build();
                                },
                                false}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

TEST(MeshBuilder, RingsGoRoundTheVerticalAxisFromTheirTurn) {
    const std::vector<Vec3> square = eng::shapes::ring(2.0f, 0.5f, 4);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_NEAR(square[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(square[1].z, 2.0f, 1e-5f);
    for (const Vec3& p : square)
        EXPECT_FLOAT_EQ(p.y, 0.5f);
    const std::vector<Vec3> turned = eng::shapes::ring(2.0f, 0.0f, 4, 0.5f);
    EXPECT_NEAR(turned[0].x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(turned[0].z, std::sqrt(2.0f), 1e-5f);
    EXPECT_TRUE(eng::shapes::ring(1.0f, 0.0f, 0).empty());
    // An icosahedron split once: 80 faces, every corner on the unit sphere.
    const auto faces = eng::shapes::sphereTriangles(1);
    // Each of the 20 faces is cut into 4.
    ASSERT_EQ(faces.size(), 80u);
    for (const auto& f : faces)
        for (const Vec3& p : f)
            EXPECT_NEAR(p.magnitude(), 1.0f, 1e-5f);
}

TEST(FlatShading, CreasesGlowButTheDiagonalsOfFlatFacesDoNot) {
    // A box: 12 triangles, 12 real edges seen from both sides, 6 hidden diagonals.
    EXPECT_EQ(glowingEdges(eng::shapes::box({1, 1, 1})), 24);
    // A gentle sphere has no creases past its threshold.
    EXPECT_EQ(glowingEdges(eng::shapes::icosphere(1.0f, 2)), 0);
    // An open plane glows only around its border.
    Mesh plane = eng::shapes::plane(2, 2, 2, 2);
    // This has to come first, since glowingEdges reads edgeCoords at 3 * t + corner, one entry for
    // each corner of each triangle.
    plane.makeFlat();
    // Two cells a side give two border edges on each of four sides, and each belongs to a single
    // triangle, so it counts once where a box edge counts twice.
    EXPECT_EQ(glowingEdges(plane), 8);
}

TEST(FlatShading, RecalculatedNormalsOfAPlaneFaceUp) {
    Mesh m = eng::shapes::plane(4, 4, 3, 3);
    for (Vec3 n : m.normals) {
        EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    }
    const auto v = m.version();
    // Three cells a side make rows of four vertices, so 5 is an inner corner and 6 is the one next
    // to it.
    m.vertices[5].y = 1.0f;
    m.recalculateNormals();
    EXPECT_GT(m.version(), v);
    EXPECT_LT(m.normals[6].y, 0.99f); // the neighbours lean away from the raised corner
}

TEST(FlatShading, ACopiedMeshIsANewMeshToTheRenderer) {
    const Mesh a = eng::shapes::box({1, 1, 1});
    const Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.vertices, b.vertices);
}

TEST(Matrices, RotationMatchesTheQuaternionAndInversesUndo) {
    const eng::Quat q = eng::Quat::euler(30, -70, 115);
    const Vec3 v{0.3f, -1.2f, 2.5f};
    const Vec3 byMatrix = eng::Mat4::rotation(q).transformVector(v);
    const Vec3 byQuat = q * v;
    EXPECT_NEAR(byMatrix.x, byQuat.x, 1e-5f);
    EXPECT_NEAR(byMatrix.y, byQuat.y, 1e-5f);
    EXPECT_NEAR(byMatrix.z, byQuat.z, 1e-5f);

    // The scale differs on each axis, so transposing the rotation part would not be enough to undo
    // it.
    const eng::Mat4 m = eng::Mat4::trs({1, 2, 3}, q, {2, 0.5f, 3});
    const Vec3 back = m.affineInverse().transformPoint(m.transformPoint(v));
    EXPECT_NEAR(back.x, v.x, 1e-4f);
    EXPECT_NEAR(back.y, v.y, 1e-4f);
    EXPECT_NEAR(back.z, v.z, 1e-4f);
}

TEST(Matrices, PerspectiveMapsNearAndFarToTheClipRange) {
    const eng::Mat4 p = eng::Mat4::perspective(60, 0.5625f, 0.3f, 1000.0f);
    // The depths reach -1 and 1 only once the point has been divided by its w.
    EXPECT_NEAR(p.transformPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.transformPoint({0, 0, 1000.0f}).z, 1.0f, 1e-4f);
    // Left-handed: +x stays on the right of the screen, in front of the camera.
    EXPECT_GT(p.transformPoint({1, 0, 5}).x, 0.0f);
}

} // namespace
