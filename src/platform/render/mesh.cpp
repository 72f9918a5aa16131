/*
 * Turns the raw vertex and index arrays of a mesh into what drawing needs besides them: normals, a
 * bounding box and the coordinates of glowing edges. Smooth normals and the box are derived
 * without touching the vertices, while faceting replaces the arrays with one vertex per triangle
 * corner and then refreshes the box itself. After hand edits the recalculation methods have to be
 * called again, since nothing here notices a changed array. Operations that rewrite vertex data
 * also raise the mesh version, which tells the renderer to upload.
 */
#include "platform/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace eng {
namespace {

std::uint64_t nextMeshId = 1;

// Positions closer than this are the same corner when faces are matched up.
using Key = std::tuple<long, long, long>;
// Rounds each coordinate to a grid of 1/10000 unit, so 0.50001 and 0.50004 both become 5000 and
// compare equal as map keys.
Key keyOf(Vec3 p) {
    constexpr float q = 1e4f;
    return {std::lround(p.x * q), std::lround(p.y * q), std::lround(p.z * q)};
}

} // namespace

Mesh::UniqueId::UniqueId()
    : value(nextMeshId++) {}

void Mesh::recalculateNormals() {
    // The sums below need zeroed normals, one for each vertex.
    normals.assign(vertices.size(), Vec3{});
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]],
                   c = vertices[indices[t + 2]];
        const Vec3 n = Vec3::cross(b - a, c - a); // length is twice the area: area weighting
        for (int k = 0; k < 3; ++k)
            normals[indices[t + static_cast<std::size_t>(k)]] += n;
    }
    for (Vec3& n : normals)
        n = n.normalized();
    markChanged();
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: points with x from 2 to 5 give
    // min 2, not 0.
    bounds_ = {vertices.front(), vertices.front()};
    for (const Vec3& v : vertices) {
        bounds_.min = {std::min(bounds_.min.x, v.x), std::min(bounds_.min.y, v.y),
                       std::min(bounds_.min.z, v.z)};
        bounds_.max = {std::max(bounds_.max.x, v.x), std::max(bounds_.max.y, v.y),
                       std::max(bounds_.max.z, v.z)};
    }
}

void Mesh::makeFlat(float creaseDegrees) {
    const std::size_t triangles = triangleCount();
    std::vector<Vec3> faceNormal(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vec3 a = vertices[indices[3 * t]], b = vertices[indices[3 * t + 1]],
                   c = vertices[indices[3 * t + 2]];
        // Unit length matters here, because the dot products below are compared with a cosine.
        faceNormal[t] = Vec3::cross(b - a, c - a).normalized();
    }

    // Directed edge (from, to) -> triangle; the neighbour across it runs the other way.
    std::map<std::pair<Key, Key>, std::size_t> edgeOwner;
    for (std::size_t t = 0; t < triangles; ++t)
        for (int k = 0; k < 3; ++k) {
            const Vec3 from = vertices[indices[3 * t + static_cast<std::size_t>(k)]];
            const Vec3 to = vertices[indices[3 * t + static_cast<std::size_t>((k + 1) % 3)]];
            // Keyed by position, not index, so triangles that share no vertices still find each
            // other. If two triangles claim the same directed edge, the first keeps it.
            edgeOwner.emplace(std::pair{keyOf(from), keyOf(to)}, t);
        }
    const float creaseCos = std::cos(creaseDegrees * 3.14159265f / 180.0f);

    std::vector<Vec3> v, n, e;
    std::vector<Color> col;
    std::vector<Vec2> tex;
    v.reserve(triangles * 3);
    for (std::size_t t = 0; t < triangles; ++t) {
        // The edge opposite corner k runs from corner k+1 to corner k+2.
        bool glows[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3 from = vertices[indices[3 * t + static_cast<std::size_t>((k + 1) % 3)]];
            const Vec3 to = vertices[indices[3 * t + static_cast<std::size_t>((k + 2) % 3)]];
            auto it = edgeOwner.find({keyOf(to), keyOf(from)});
            // No neighbour means an open border. Otherwise a smaller dot product is a larger
            // angle: at 20 degrees the limit is about 0.94.
            glows[k] = it == edgeOwner.end() ||
                       Vec3::dot(faceNormal[t], faceNormal[it->second]) < creaseCos;
        }
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t src = indices[3 * t + static_cast<std::size_t>(k)];
            v.push_back(vertices[src]);
            n.push_back(faceNormal[t]);
            if (!colors.empty())
                col.push_back(colors[src]);
            if (!uv.empty())
                tex.push_back(uv[src]);
            // If only the edge opposite corner 0 glows, the corners get (1,1,1), (0,1,1) and
            // (0,1,1): the first component falls to 0 along that edge and the others stay at 1.
            float c[3];
            for (int j = 0; j < 3; ++j)
                c[j] = glows[j] ? (j == k ? 1.0f : 0.0f) : 1.0f;
            e.push_back({c[0], c[1], c[2]});
        }
    }
    // Swapped in only now, as the loop above was still reading the old arrays through the old
    // indices.
    vertices = std::move(v);
    normals = std::move(n);
    colors = std::move(col);
    uv = std::move(tex);
    edgeCoords = std::move(e);
    indices.resize(vertices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint32_t>(i);
    recalculateBounds();
    markChanged();
}

} // namespace eng
