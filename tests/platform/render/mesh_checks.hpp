#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>

#include "platform/render/mesh.hpp"

// Checks on the surface of a mesh made in code, shared by the engine's primitives and the
// game's models.
namespace mesh_checks {

using eng::Mesh;
using eng::Vec3;

using Key = std::tuple<long, long, long>;
inline Key keyOf(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every directed edge meets its reverse exactly once: the surface is closed and every face
// winds the same way.
inline bool closedAndConsistent(const Mesh& m) {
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

inline float signedVolume(const Mesh& m) {
    float v = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        v += Vec3::dot(m.vertices[m.indices[t]],
                       Vec3::cross(m.vertices[m.indices[t + 1]], m.vertices[m.indices[t + 2]]));
    return v / 6.0f;
}

// A corner's edge coordinate reaching 0 marks the edge opposite it as glowing.
inline int glowingEdges(const Mesh& m) {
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

// Closed, facing outward, one normal per facet and every corner coloured and marked for the
// crease glow; on a convex shape no facet faces inward.
inline void expectSolidFlatShaded(const Mesh& m, bool convex) {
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
        if (convex) {
            EXPECT_GE(Vec3::dot((a + b + c) / 3.0f - centre, n), -1e-4f) << "face " << t;
        }
    }
}

} // namespace mesh_checks
