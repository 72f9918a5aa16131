#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "platform/render/mat4.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace {

using eng::Mesh;
using eng::Vec3;

using Key = std::tuple<long, long, long>;
Key keyOf(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every directed edge meets its reverse exactly once: the surface is closed and every face
// winds the same way.
bool closedAndConsistent(const Mesh& m) {
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Vec3 a = m.vertices[m.indices[t + static_cast<std::size_t>(k)]];
            const Vec3 b = m.vertices[m.indices[t + static_cast<std::size_t>((k + 1) % 3)]];
            if (keyOf(a) != keyOf(b))
                ++edges[{keyOf(a), keyOf(b)}];
        }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count)
            return false;
    }
    return true;
}

float signedVolume(const Mesh& m) {
    float v = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        v += Vec3::dot(m.vertices[m.indices[t]],
                       Vec3::cross(m.vertices[m.indices[t + 1]], m.vertices[m.indices[t + 2]]));
    return v / 6.0f;
}

struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    bool convex;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsClosedFacesOutwardAndIsFlatShaded) {
    const Mesh m = GetParam().make();
    ASSERT_GT(m.triangleCount(), 4u);
    EXPECT_TRUE(closedAndConsistent(m));
    EXPECT_GT(signedVolume(m), 0.0f);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.edgeCoords.size(), m.vertices.size());
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    const Vec3 centre = m.bounds().centre();
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const Vec3 a = m.vertices[3 * t], b = m.vertices[3 * t + 1], c = m.vertices[3 * t + 2];
        const Vec3 n = m.normals[3 * t];
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-3f);
        EXPECT_EQ(n, m.normals[3 * t + 2]); // one normal per facet
        EXPECT_GT(Vec3::dot(Vec3::cross(b - a, c - a), n), 0.0f);
        if (GetParam().convex) {
            EXPECT_GE(Vec3::dot((a + b + c) / 3.0f - centre, n), -1e-4f) << "face " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return eng::shapes::box({1, 2, 3});
                  },
                  true},
        ShapeCase{"icosphere", [] { return eng::shapes::icosphere(0.5f, 1); }, true},
        ShapeCase{"gem", [] { return eng::shapes::gem(0.4f); }, true},
        ShapeCase{"bolt", [] { return eng::shapes::bolt(1.0f, 0.1f); }, true},
        ShapeCase{"ship0", [] { return eng::shapes::ship(eng::shapes::shipStyle(0)); }, false},
        ShapeCase{"ship1", [] { return eng::shapes::ship(eng::shapes::shipStyle(1)); }, false},
        ShapeCase{"ship2", [] { return eng::shapes::ship(eng::shapes::shipStyle(2)); }, false},
        ShapeCase{"ship3", [] { return eng::shapes::ship(eng::shapes::shipStyle(3)); }, false},
        ShapeCase{"ship4", [] { return eng::shapes::ship(eng::shapes::shipStyle(4)); }, false},
        ShapeCase{"fighter", [] { return eng::shapes::enemyFighter(); }, false},
        ShapeCase{"saucer", [] { return eng::shapes::enemySaucer(); }, false},
        ShapeCase{"mine", [] { return eng::shapes::enemyMine(); }, false},
        ShapeCase{"boss", [] { return eng::shapes::enemyBoss(); }, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

TEST(ShipShapes, NosePointsForwardAndTheFiveShipsDiffer) {
    for (int i = 0; i < 5; ++i) {
        const Mesh m = eng::shapes::ship(eng::shapes::shipStyle(i));
        const eng::Bounds b = m.bounds();
        EXPECT_GT(b.max.z, -b.min.z * 0.8f)
            << i; // the nose reaches as far forward as the tail back
        EXPECT_NEAR(b.max.x, -b.min.x, 1e-4f) << i; // symmetric
        EXPECT_GT(b.size().x, b.size().y) << i;     // flat, seen from above
    }
    EXPECT_NE(eng::shapes::ship(eng::shapes::shipStyle(0)).triangleCount(),
              eng::shapes::ship(eng::shapes::shipStyle(2)).triangleCount());
}

// A corner's edge coordinate reaching 0 marks the edge opposite it as glowing.
int glowingEdges(const Mesh& m) {
    int n = 0;
    for (std::size_t t = 0; t < m.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k) {
            const auto coord = [&](std::size_t corner) {
                const Vec3 e = m.edgeCoords[3 * t + corner];
                return k == 0 ? e.x : (k == 1 ? e.y : e.z);
            };
            const float at = coord(static_cast<std::size_t>(k));
            const float others = coord(static_cast<std::size_t>((k + 1) % 3)) +
                                 coord(static_cast<std::size_t>((k + 2) % 3));
            if (at == 1.0f && others == 0.0f)
                ++n;
        }
    return n;
}

TEST(FlatShading, CreasesGlowButTheDiagonalsOfFlatFacesDoNot) {
    // A box: 12 triangles, 12 real edges seen from both sides, 6 hidden diagonals.
    EXPECT_EQ(glowingEdges(eng::shapes::box({1, 1, 1})), 24);
    // A gentle sphere has no creases past its threshold.
    EXPECT_EQ(glowingEdges(eng::shapes::icosphere(1.0f, 2)), 0);
    // An open plane glows only around its border.
    Mesh plane = eng::shapes::plane(2, 2, 2, 2);
    plane.makeFlat();
    EXPECT_EQ(glowingEdges(plane), 8);
}

TEST(FlatShading, RecalculatedNormalsOfAPlaneFaceUp) {
    Mesh m = eng::shapes::plane(4, 4, 3, 3);
    for (Vec3 n : m.normals) {
        EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    }
    const auto v = m.version();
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

    const eng::Mat4 m = eng::Mat4::trs({1, 2, 3}, q, {2, 0.5f, 3});
    const Vec3 back = m.affineInverse().transformPoint(m.transformPoint(v));
    EXPECT_NEAR(back.x, v.x, 1e-4f);
    EXPECT_NEAR(back.y, v.y, 1e-4f);
    EXPECT_NEAR(back.z, v.z, 1e-4f);
}

TEST(Matrices, PerspectiveMapsNearAndFarToTheClipRange) {
    const eng::Mat4 p = eng::Mat4::perspective(60, 0.5625f, 0.3f, 1000.0f);
    EXPECT_NEAR(p.transformPoint({0, 0, 0.3f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.transformPoint({0, 0, 1000.0f}).z, 1.0f, 1e-4f);
    // Left-handed: +x stays on the right of the screen, in front of the camera.
    EXPECT_GT(p.transformPoint({1, 0, 5}).x, 0.0f);
}

} // namespace
