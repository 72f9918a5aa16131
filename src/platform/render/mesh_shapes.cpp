/*
 * Builds triangle meshes from formulas and small tables. Faceted shapes pass through the builder:
 * triangles pile up in one list, closing a part flips that part outward if needed, and building
 * copies the list into a mesh that is then made flat. A part begins where the last one was closed,
 * so each has to be closed before the next is begun and before the mesh is built. The plane skips
 * the builder and shares its grid vertices, which gives it smooth normals and no glowing edges.
 */
#include "platform/render/mesh_shapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng::shapes {
namespace {

constexpr float kPi = 3.14159265f;

// The corners are those of three golden-ratio rectangles, scaled to length 1: (-1, 1.618, 0)
// becomes about (-0.526, 0.851, 0).
std::array<Vec3, 12> icosahedronCorners() {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::array<Vec3, 12> v = {Vec3{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t},     {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1},     {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v)
        p = p.normalized();
    return v;
}

constexpr std::array<std::array<int, 3>, 20> kIcosahedronFaces = {
    {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
     {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
     {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}}};

} // namespace

// The first point is not repeated at the end, because loft wraps round by itself. With 4 sides and
// a turn of 0.5 the first point lies at 45 degrees.
std::vector<Vec3> ring(float radius, float y, int sides, float turn) {
    std::vector<Vec3> points;
    for (int i = 0; i < sides; ++i) {
        const float a = (static_cast<float>(i) + turn) * 2.0f * kPi / static_cast<float>(sides);
        points.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
    return points;
}

std::vector<std::array<Vec3, 3>> sphereTriangles(int levels) {
    const auto corners = icosahedronCorners();
    std::vector<std::array<Vec3, 3>> tris;
    for (const auto& f : kIcosahedronFaces)
        tris.push_back({corners[static_cast<std::size_t>(f[0])],
                        corners[static_cast<std::size_t>(f[1])],
                        corners[static_cast<std::size_t>(f[2])]});
    // Each level cuts every triangle into four, giving 20, 80, 320 faces. Midpoints are pushed out
    // to the unit sphere, or the result would stay a flat-sided icosahedron.
    for (int l = 0; l < levels; ++l) {
        std::vector<std::array<Vec3, 3>> next;
        for (const auto& t : tris) {
            const Vec3 ab = ((t[0] + t[1]) * 0.5f).normalized();
            const Vec3 bc = ((t[1] + t[2]) * 0.5f).normalized();
            const Vec3 ca = ((t[2] + t[0]) * 0.5f).normalized();
            // Three corner triangles and the middle one, all wound like their parent.
            next.push_back({t[0], ab, ca});
            next.push_back({ab, t[1], bc});
            next.push_back({ca, bc, t[2]});
            next.push_back({ab, bc, ca});
        }
        tris = std::move(next);
    }
    return tris;
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
    tris_.push_back({a, b, c, color});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

// Adds faces without closing the part, so the caller can join more to it and must call closePart()
// afterwards.
void MeshBuilder::loft(const std::vector<std::vector<Vec3>>& rings, Color color) {
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& p = rings[r];
        const auto& q = rings[r + 1];
        // The larger size lets a one-point ring meet a full one; other rings must match in size,
        // since both are indexed by j and k.
        const std::size_t n = std::max(p.size(), q.size());
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
            // With an apex one of the quad's two triangles collapses, so just the other is added,
            // in the same winding.
            if (p.size() == 1)
                triangle(q[k], q[j], p[0], color);
            else if (q.size() == 1)
                triangle(p[j], p[k], q[0], color);
            else
                quad(p[j], p[k], q[k], q[j], color);
        }
    }
    // Caps run against the sides' edges so the piece stays consistently wound.
    if (!rings.empty() && rings.front().size() >= 3) {
        // A fan from point 0, which fits a convex outline.
        const auto& p = rings.front();
        for (std::size_t j = 1; j + 1 < p.size(); ++j)
            triangle(p[0], p[j + 1], p[j], color);
    }
    // The size check keeps a lone ring from being capped twice.
    if (rings.size() > 1 && rings.back().size() >= 3) {
        const auto& q = rings.back();
        for (std::size_t j = 1; j + 1 < q.size(); ++j)
            triangle(q[0], q[j], q[j + 1], color);
    }
}

// Closes the part at the end, so triangles added earlier and not yet closed are oriented together
// with the prism.
void MeshBuilder::extrude(const std::vector<Vec3>& outline, Vec3 depth, Color color) {
    std::vector<Vec3> far;
    for (const Vec3& p : outline)
        far.push_back(p + depth);
    loft({outline, far}, color);
    closePart();
}

void MeshBuilder::box(Vec3 centre, Vec3 size, Color color) {
    const Vec3 h = size * 0.5f;
    extrude({centre + Vec3{-h.x, -h.y, -h.z}, centre + Vec3{h.x, -h.y, -h.z},
             centre + Vec3{h.x, h.y, -h.z}, centre + Vec3{-h.x, h.y, -h.z}},
            {0, 0, size.z}, color);
}

// One sign decides for the whole part, so its faces must already agree with each other in winding.
// Calling it again with nothing new changes nothing.
void MeshBuilder::closePart() {
    // Six times the signed volume: positive when cross(b - a, c - a) points outward.
    Vec3 centre;
    // The volume of a closed surface is the same from any reference point; a near one keeps the
    // products small for parts far from the origin.
    for (std::size_t i = partStart_; i < tris_.size(); ++i)
        centre += (tris_[i].a + tris_[i].b + tris_[i].c) / 3.0f;
    const std::size_t count = tris_.size() - partStart_;
    if (count > 0)
        centre = centre / static_cast<float>(count);
    float volume = 0.0f;
    for (std::size_t i = partStart_; i < tris_.size(); ++i) {
        const Vec3 a = tris_[i].a - centre, b = tris_[i].b - centre, c = tris_[i].c - centre;
        volume += Vec3::dot(a, Vec3::cross(b, c));
    }
    if (volume < 0.0f)
        for (std::size_t i = partStart_; i < tris_.size(); ++i)
            std::swap(tris_[i].b, tris_[i].c);
    partStart_ = tris_.size();
}

// The originals are closed first so that the copies can rely on their winding.
void MeshBuilder::mirrorX() {
    closePart();
    // Fixed before the loop, which appends to the same list.
    const std::size_t n = tris_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Taken by value, since push_back may move the storage a reference would point into.
        const Tri t = tris_[i];
        auto m = [](Vec3 p) { return Vec3{-p.x, p.y, p.z}; };
        // Mirroring reverses the winding, so b and c trade places to keep the copy facing outward.
        tris_.push_back({m(t.a), m(t.c), m(t.b), t.color});
    }
    partStart_ = tris_.size();
}

// Leaves the builder unchanged, so it can go on growing or build again with another crease angle.
// It does not orient an open part.
Mesh MeshBuilder::build(float creaseDegrees) const {
    Mesh mesh;
    for (const Tri& t : tris_)
        for (const Vec3& p : {t.a, t.b, t.c}) {
            mesh.vertices.push_back(p);
            mesh.colors.push_back(t.color);
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.indices.size()));
        }
    mesh.makeFlat(creaseDegrees);
    return mesh;
}

Mesh box(Vec3 size, Color color) {
    MeshBuilder b;
    b.box({}, size, color);
    return b.build();
}

Mesh icosphere(float radius, int subdivisions, Color color) {
    MeshBuilder b;
    for (const auto& t : sphereTriangles(subdivisions < 0 ? 0 : subdivisions))
        b.triangle(t[0] * radius, t[1] * radius, t[2] * radius, color);
    b.closePart();
    // Every facet of a sphere meets its neighbours at a shallow angle; none should glow.
    return b.build(45.0f);
}

Mesh plane(float width, float depth, int cellsX, int cellsZ, Color color) {
    // At least one cell each way, which also keeps the divisions below from dividing by zero.
    cellsX = cellsX < 1 ? 1 : cellsX;
    cellsZ = cellsZ < 1 ? 1 : cellsZ;
    Mesh m;
    for (int j = 0; j <= cellsZ; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cellsX);
            const float v = static_cast<float>(j) / static_cast<float>(cellsZ);
            m.vertices.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m.uv.push_back({u, v});
            m.colors.push_back(color);
        }
    // Rows hold cellsX + 1 vertices. A single cell has vertices 0 to 3 and gives the triangles 0,
    // 2, 3 and 0, 3, 1.
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (cellsX + 1) + i); };
    for (int j = 0; j < cellsZ; ++j)
        for (int i = 0; i < cellsX; ++i) {
            // Clockwise seen from above.
            m.indices.insert(m.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    m.recalculateNormals();
    m.recalculateBounds();
    return m;
}

} // namespace eng::shapes
