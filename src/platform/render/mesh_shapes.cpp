#include "platform/render/mesh_shapes.hpp"

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace eng::shapes {
namespace {

constexpr float kPi = 3.14159265f;

std::vector<Vec3> ringY(float radius, float y, int sides, float turn = 0.0f) {
    std::vector<Vec3> ring;
    for (int i = 0; i < sides; ++i) {
        const float a = (static_cast<float>(i) + turn) * 2.0f * kPi / static_cast<float>(sides);
        ring.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
    return ring;
}

// A six-sided cross-section of a hull at `z`: a ridge on top, a flatter keel.
std::vector<Vec3> hullSection(float width, float height, float z, float lift = 0.0f) {
    const float w = width * 0.5f, h = height * 0.5f;
    return {{0, lift + h, z}, {w, lift + h * 0.35f, z},         {w * 0.75f, lift - h * 0.6f, z},
            {0, lift - h, z}, {-w * 0.75f, lift - h * 0.6f, z}, {-w, lift + h * 0.35f, z}};
}

void addBox(MeshBuilder& b, Vec3 centre, Vec3 size, Color color) {
    const Vec3 h = size * 0.5f;
    std::vector<Vec3> outline = {centre + Vec3{-h.x, -h.y, -h.z}, centre + Vec3{h.x, -h.y, -h.z},
                                 centre + Vec3{h.x, h.y, -h.z}, centre + Vec3{-h.x, h.y, -h.z}};
    b.extrude(outline, {0, 0, size.z}, color);
}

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

// Unit-sphere triangles of an icosahedron split `levels` times.
std::vector<std::array<Vec3, 3>> sphereTriangles(int levels) {
    const auto corners = icosahedronCorners();
    std::vector<std::array<Vec3, 3>> tris;
    for (const auto& f : kIcosahedronFaces)
        tris.push_back({corners[static_cast<std::size_t>(f[0])],
                        corners[static_cast<std::size_t>(f[1])],
                        corners[static_cast<std::size_t>(f[2])]});
    for (int l = 0; l < levels; ++l) {
        std::vector<std::array<Vec3, 3>> next;
        for (const auto& t : tris) {
            const Vec3 ab = ((t[0] + t[1]) * 0.5f).normalized();
            const Vec3 bc = ((t[1] + t[2]) * 0.5f).normalized();
            const Vec3 ca = ((t[2] + t[0]) * 0.5f).normalized();
            next.push_back({t[0], ab, ca});
            next.push_back({ab, t[1], bc});
            next.push_back({ca, bc, t[2]});
            next.push_back({ab, bc, ca});
        }
        tris = std::move(next);
    }
    return tris;
}

Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

} // namespace

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
    tris_.push_back({a, b, c, color});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void MeshBuilder::loft(const std::vector<std::vector<Vec3>>& rings, Color color) {
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& p = rings[r];
        const auto& q = rings[r + 1];
        const std::size_t n = std::max(p.size(), q.size());
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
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
        const auto& p = rings.front();
        for (std::size_t j = 1; j + 1 < p.size(); ++j)
            triangle(p[0], p[j + 1], p[j], color);
    }
    if (rings.size() > 1 && rings.back().size() >= 3) {
        const auto& q = rings.back();
        for (std::size_t j = 1; j + 1 < q.size(); ++j)
            triangle(q[0], q[j], q[j + 1], color);
    }
}

void MeshBuilder::extrude(const std::vector<Vec3>& outline, Vec3 depth, Color color) {
    std::vector<Vec3> far;
    for (const Vec3& p : outline)
        far.push_back(p + depth);
    loft({outline, far}, color);
    closePart();
}

void MeshBuilder::closePart() {
    // Six times the signed volume: positive when cross(b - a, c - a) points outward.
    Vec3 centre;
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

void MeshBuilder::mirrorX() {
    closePart();
    const std::size_t n = tris_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Tri t = tris_[i];
        auto m = [](Vec3 p) { return Vec3{-p.x, p.y, p.z}; };
        tris_.push_back({m(t.a), m(t.c), m(t.b), t.color});
    }
    partStart_ = tris_.size();
}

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
    addBox(b, {}, size, color);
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

Mesh gem(float radius, Color color, int sides) {
    sides = sides < 3 ? 3 : sides;
    MeshBuilder b;
    const float step = 0.5f;
    b.loft({ringY(radius * 0.55f, radius * 0.45f, sides, step),
            ringY(radius, radius * 0.08f, sides),
            ringY(radius, -radius * 0.04f, sides),
            {{0, -radius * 0.95f, 0}}},
           color);
    b.closePart();
    return b.build(25.0f);
}

Mesh bolt(float length, float radius, Color color) {
    MeshBuilder b;
    const float z = length * 0.15f;
    b.loft({{{0, 0, -length * 0.5f}},
            {{radius, 0, z}, {0, radius, z}, {-radius, 0, z}, {0, -radius, z}},
            {{0, 0, length * 0.5f}}},
           color);
    b.closePart();
    return b.build();
}

Mesh plane(float width, float depth, int cellsX, int cellsZ, Color color) {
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

ShipStyle shipStyle(int character) {
    ShipStyle s;
    switch (character) {
    case 0: // Hills Shatterer: a broad bomber with stubby wings
        s.length = 1.9f;
        s.bodyWidth = 0.8f;
        s.bodyHeight = 0.45f;
        s.wingSpan = 1.6f;
        s.wingChord = 0.9f;
        s.tipChord = 0.45f;
        s.wingSweep = 0.2f;
        s.twinFins = true;
        s.hull = {0.62f, 0.55f, 0.45f, 1};
        s.wing = {0.45f, 0.35f, 0.25f, 1};
        s.engine = {1.0f, 0.5f, 0.15f, 1};
        break;
    case 1: // Striking Carter: a long lance with sharply swept wings
        s.length = 2.3f;
        s.bodyWidth = 0.42f;
        s.bodyHeight = 0.3f;
        s.wingSpan = 1.5f;
        s.wingChord = 0.9f;
        s.tipChord = 0.15f;
        s.wingSweep = 0.7f;
        s.wingZ = -0.05f;
        s.hull = {0.75f, 0.3f, 0.3f, 1};
        s.wing = {0.5f, 0.15f, 0.2f, 1};
        s.engine = {1.0f, 0.35f, 0.25f, 1};
        break;
    case 3: // Screaming Death: a delta
        s.length = 2.0f;
        s.bodyWidth = 0.5f;
        s.wingSpan = 1.9f;
        s.wingChord = 1.3f;
        s.tipChord = 0.1f;
        s.wingSweep = 1.1f;
        s.wingZ = 0.35f;
        s.finHeight = 0.45f;
        s.hull = {0.5f, 0.4f, 0.7f, 1};
        s.wing = {0.32f, 0.2f, 0.5f, 1};
        s.canopy = {1.0f, 0.6f, 1.0f, 1};
        s.engine = {0.8f, 0.4f, 1.0f, 1};
        break;
    case 4: // Raging Pony: a wide fighter with forward-swept wings
        s.length = 1.8f;
        s.bodyWidth = 0.6f;
        s.wingSpan = 2.0f;
        s.wingChord = 0.6f;
        s.tipChord = 0.35f;
        s.wingSweep = -0.25f;
        s.wingZ = 0.0f;
        s.twinFins = true;
        s.finHeight = 0.3f;
        s.hull = {0.4f, 0.65f, 0.45f, 1};
        s.wing = {0.22f, 0.42f, 0.3f, 1};
        s.canopy = {0.8f, 1.0f, 0.5f, 1};
        s.engine = {0.4f, 1.0f, 0.5f, 1};
        break;
    default: // Chariot of the Gods: the balanced all-rounder
        s.hull = {0.85f, 0.78f, 0.55f, 1};
        s.wing = {0.55f, 0.5f, 0.35f, 1};
        s.canopy = {0.5f, 0.9f, 1.0f, 1};
        s.engine = {1.0f, 0.8f, 0.3f, 1};
        break;
    }
    return s;
}

static void addShip(MeshBuilder& b, const ShipStyle& s) {
    const float L = s.length, tail = -L * 0.5f;
    const float halfBody = s.bodyWidth * 0.5f;

    // Right wing (and fin), then their mirror images.
    const float rootLead = s.wingZ, rootTrail = s.wingZ - s.wingChord;
    const float tipX = s.wingSpan * 0.5f;
    const float tipLead = rootLead - s.wingSweep, tipTrail = tipLead - s.tipChord;
    const float t = 0.06f;
    b.extrude({{halfBody * 0.6f, -t, rootLead},
               {tipX, -t * 0.5f, tipLead},
               {tipX, -t * 0.5f, tipTrail},
               {halfBody * 0.6f, -t, rootTrail}},
              {0, 2 * t, 0}, s.wing);
    const float finZ = tail + L * 0.08f;
    if (s.twinFins)
        b.extrude({{halfBody * 0.7f, 0, finZ},
                   {halfBody * 0.7f, 0, finZ + L * 0.3f},
                   {halfBody * 0.85f, s.finHeight + s.bodyHeight * 0.3f, finZ + L * 0.02f},
                   {halfBody * 0.85f, s.finHeight + s.bodyHeight * 0.3f, finZ - L * 0.05f}},
                  {0.05f, 0, 0}, s.wing);
    b.mirrorX();

    // Hull, tail to nose.
    b.loft({hullSection(s.bodyWidth * 0.55f, s.bodyHeight * 0.55f, tail),
            hullSection(s.bodyWidth, s.bodyHeight, tail + L * 0.3f),
            hullSection(s.bodyWidth * 0.75f, s.bodyHeight * 0.8f, tail + L * 0.68f, -0.02f),
            {{0, -s.bodyHeight * 0.1f, L * 0.5f}}},
           s.hull);
    b.closePart();

    // Canopy: a faceted teardrop on the ridge.
    const float top = s.bodyHeight * 0.5f;
    const float cz = tail + L * 0.58f;
    b.loft({{{0, top * 0.9f, cz - L * 0.2f}},
            {{s.bodyWidth * 0.2f, top * 0.7f, cz},
             {0, top * 1.45f, cz},
             {-s.bodyWidth * 0.2f, top * 0.7f, cz},
             {0, 0, cz}},
            {{0, top * 0.55f, cz + L * 0.16f}}},
           s.canopy);
    b.closePart();

    if (!s.twinFins) {
        const float w = 0.03f;
        b.extrude({{-w, top * 0.6f, finZ},
                   {-w, top * 0.6f, finZ + L * 0.32f},
                   {-w, top + s.finHeight, finZ + L * 0.04f},
                   {-w, top + s.finHeight, finZ - L * 0.06f}},
                  {2 * w, 0, 0}, s.hull);
    }

    // Engine nozzle behind the tail.
    std::vector<Vec3> nozzle = hullSection(s.bodyWidth * 0.5f, s.bodyHeight * 0.5f, tail + 0.02f);
    b.extrude(nozzle, {0, 0, -0.12f}, s.engine);
}

Mesh ship(const ShipStyle& s) {
    MeshBuilder b;
    addShip(b, s);
    return b.build();
}

Mesh enemyFighter(Color body, Color trim) {
    MeshBuilder b;
    // Forward-raked blades on both sides.
    b.extrude({{0.2f, -0.05f, 0.1f},
               {1.0f, -0.03f, 0.55f},
               {0.95f, -0.03f, 0.2f},
               {0.2f, -0.05f, -0.55f}},
              {0, 0.1f, 0}, trim);
    b.extrude({{0.85f, -0.12f, 0.6f},
               {1.0f, -0.12f, 0.6f},
               {1.0f, -0.12f, -0.1f},
               {0.85f, -0.12f, -0.1f}},
              {0, 0.24f, 0}, body);
    b.mirrorX();
    b.loft({hullSection(0.4f, 0.25f, -0.7f),
            hullSection(0.6f, 0.4f, -0.1f),
            hullSection(0.35f, 0.25f, 0.45f),
            {{0, 0, 0.9f}}},
           body);
    b.closePart();
    b.loft({{{0, 0.18f, -0.35f}},
            {{0.12f, 0.14f, 0.0f}, {0, 0.3f, 0.0f}, {-0.12f, 0.14f, 0.0f}, {0, 0, 0.0f}},
            {{0, 0.12f, 0.3f}}},
           shade(trim, 2.2f));
    b.closePart();
    return b.build();
}

Mesh enemySaucer(Color body, Color dome) {
    MeshBuilder b;
    constexpr int n = 12;
    b.loft({{{0, -0.28f, 0}},
            ringY(0.5f, -0.16f, n),
            ringY(1.0f, -0.02f, n),
            ringY(0.95f, 0.07f, n),
            ringY(0.5f, 0.15f, n)},
           body);
    b.closePart();
    b.loft({ringY(0.44f, 0.1f, n / 2, 0.5f), ringY(0.32f, 0.36f, n / 2), {{0, 0.46f, 0}}}, dome);
    b.closePart();
    // Three landing lights on the rim.
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 3.0f + kPi / 2.0f;
        addBox(b, {0.9f * std::cos(a), 0.0f, 0.9f * std::sin(a)}, {0.14f, 0.12f, 0.14f},
               shade(dome, 0.9f));
    }
    return b.build();
}

Mesh enemyMine(Color color) {
    MeshBuilder b;
    for (const auto& t : sphereTriangles(0)) {
        const Vec3 a = t[0] * 0.5f, c1 = t[1] * 0.5f, c2 = t[2] * 0.5f;
        const Vec3 apex = ((t[0] + t[1] + t[2]) / 3.0f).normalized() * 0.95f;
        b.triangle(a, c1, apex, color);
        b.triangle(c1, c2, apex, shade(color, 0.8f));
        b.triangle(c2, a, apex, shade(color, 0.9f));
    }
    b.closePart();
    return b.build();
}

Mesh enemyBoss(Color body, Color trim) {
    ShipStyle s;
    s.length = 5.0f;
    s.bodyWidth = 1.8f;
    s.bodyHeight = 1.0f;
    s.wingSpan = 6.5f;
    s.wingChord = 2.6f;
    s.tipChord = 0.9f;
    s.wingSweep = 0.9f;
    s.wingZ = 0.6f;
    s.finHeight = 0.8f;
    s.twinFins = true;
    s.hull = body;
    s.wing = shade(body, 0.75f);
    s.canopy = trim;
    s.engine = trim;
    MeshBuilder b;
    addShip(b, s);
    // Gun pods under the wings.
    for (float x : {-2.4f, -1.5f, 1.5f, 2.4f}) {
        std::vector<std::vector<Vec3>> rings = {hullSection(0.35f, 0.35f, -1.0f, -0.2f),
                                                hullSection(0.45f, 0.45f, 0.1f, -0.2f),
                                                {{0, -0.2f, 1.0f}}};
        for (auto& ring : rings)
            for (Vec3& p : ring)
                p.x += x;
        b.loft(rings, trim);
        b.closePart();
    }
    return b.build();
}

} // namespace eng::shapes
