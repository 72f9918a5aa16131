/*
 * Builds the meshes and materials of the two bosses out of lofted rings, extruded plates and fins,
 * boxes and sphere facets. Each mesh function fills a MeshBuilder of its own and returns what
 * build() makes of it, so no state is shared between calls. Part colours go into the mesh, while
 * the material functions set crease and glow colours. Hull and lights are separate meshes in one
 * coordinate frame: the lights are placed by number against the hull's surfaces, so moving a hull
 * part means moving its light too.
 */
#include "content/models/boss_models.hpp"

#include <cmath>
#include <vector>

#include "content/models/model_parts.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace content::models {
namespace {

using eng::Color;
using eng::Vec3;
using Ring = std::vector<Vec3>;

constexpr float kPi = 3.14159265f;

// hullSection() centres its ring on x = 0; this moves a copy sideways, which is how the wing pods
// get off the centre line.
Ring shifted(Ring ring, float dx) {
    for (Vec3& p : ring)
        p.x += dx;
    return ring;
}

// An ellipse about the y axis at height y: `rx` across, `rz` along the body.
Ring ellipse(float rx, float rz, float y, int sides = 14) {
    // The first point is not repeated at the end: 14 sides give 14 points, 25.7 degrees apart,
    // starting at +x and turning towards +z.
    Ring out;
    for (int i = 0; i < sides; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(sides);
        out.push_back({rx * std::cos(a), y, rz * std::sin(a)});
    }
    return out;
}

// A flat outline of points (x, z) at height y, extruded up by `thickness`.
void plate(eng::shapes::MeshBuilder& b, std::vector<eng::Vec2> xz, float y, float thickness,
           Color color, float side = 1.0f) {
    // `y` is the underside, so the top lies at y + thickness. A `side` of -1 flips x and gives the
    // left twin of an outline written for the right.
    Ring outline;
    for (eng::Vec2 p : xz)
        outline.push_back({side * p.x, y, p.y});
    b.extrude(outline, {0, thickness, 0}, color);
    b.closePart();
}

// A thin upright fin in the plane x = `x`, its outline given as (y, z).
void fin(eng::shapes::MeshBuilder& b, float x, std::vector<eng::Vec2> yz, Color color) {
    // In these pairs the Vec2's x is the height and its y is the position along z. Starting 0.06
    // to the left and extruding 0.12 centres the fin on `x`.
    Ring outline;
    for (eng::Vec2 p : yz)
        outline.push_back({x - 0.06f, p.x, p.y});
    b.extrude(outline, {0.12f, 0, 0}, color);
    b.closePart();
}

} // namespace

eng::Mesh dozezarHull() {
    const Color metal{0.4f, 0.42f, 0.5f, 1};
    const Color armour{0.66f, 0.17f, 0.13f, 1};
    const Color dark{0.17f, 0.18f, 0.22f, 1};
    eng::shapes::MeshBuilder b;
    // The right half's wing, pod, cannon and fin; mirrored below.
    plate(b, {{0.9f, 1.3f}, {2.9f, 0.2f}, {3.1f, -1.2f}, {0.9f, -1.9f}}, -0.15f, 0.3f, armour);
    b.loft({shifted(hullSection(0.8f, 0.7f, -1.6f), 2.75f),
            shifted(hullSection(0.95f, 0.85f, -0.6f), 2.75f),
            shifted(hullSection(0.8f, 0.7f, 0.6f), 2.75f),
            {{2.75f, 0, 1.15f}}},
           metal);
    b.closePart();
    b.box({2.75f, 0.05f, 1.7f}, {0.28f, 0.28f, 1.3f}, dark);
    fin(b, 2.75f, {{0.35f, -1.5f}, {1.1f, -1.8f}, {0.35f, -0.5f}}, armour);
    // Mirror before the centre parts are added: they span both sides already and would be laid
    // over themselves.
    b.mirrorX();
    // The hull down the middle, the bridge on top and the nose gun under it.
    b.loft({hullSection(1.4f, 0.8f, -2.3f),
            hullSection(2.1f, 1.25f, -1.0f),
            hullSection(1.9f, 1.15f, 0.9f),
            hullSection(1.0f, 0.7f, 2.2f),
            {{0, 0, 3.0f}}},
           metal);
    b.closePart();
    // The bridge's lower edge is sunk into the hull: at z = -1.5 its keel is at 0.75 - 0.275 =
    // 0.475, under the hull's ridge there, so no gap shows.
    b.loft({hullSection(1.0f, 0.55f, -1.5f, 0.75f), hullSection(0.85f, 0.5f, -0.2f, 0.8f),
            hullSection(0.45f, 0.3f, 0.45f, 0.7f)},
           dark);
    b.closePart();
    plate(b, {{0.35f, 0.6f}, {0.8f, 1.7f}, {0.0f, 2.4f}, {-0.8f, 1.7f}, {-0.35f, 0.6f}}, 0.35f,
          0.12f, armour);
    b.box({0, -0.42f, 2.4f}, {0.36f, 0.3f, 1.3f}, dark);
    return b.build();
}

eng::Mesh dozezarLights() {
    const Color hot = kDozezarLightColor;
    eng::shapes::MeshBuilder b;
    // Set flush with the hull's tail: centre -2.38 and depth 0.16 reach from -2.46 to -2.30, where
    // the first hull ring stands. The next box does the same for the pod's tail at -1.6.
    b.box({0.5f, 0, -2.38f}, {0.55f, 0.45f, 0.16f}, hot);
    b.box({2.75f, 0, -1.68f}, {0.5f, 0.45f, 0.14f}, hot);
    // A strip lying on the wing, whose top is at -0.15 + 0.3 = 0.15; this box starts at that
    // height.
    b.box({1.9f, 0.17f, -0.5f}, {0.9f, 0.04f, 0.12f}, hot);
    b.mirrorX();
    b.box({0, 0.9f, 0.38f}, {0.5f, 0.12f, 0.12f}, {0.7f, 0.95f, 1.0f, 1});
    return b.build();
}

eng::Mesh dozezarShieldArc(float radius, float arcDegrees) {
    constexpr int kSteps = 10;
    constexpr float kHalfThickness = 0.2f;
    constexpr float kHalfHeight = 0.5f;
    std::vector<Ring> rings;
    // Eleven rings bound the ten steps, so both ends of the arc are included: 60 degrees run from
    // -30 to 30, 6 at a time.
    for (int i = 0; i <= kSteps; ++i) {
        const float a = (-0.5f + static_cast<float>(i) / kSteps) * arcDegrees * kPi / 180.0f;
        Ring r;
        // Each pair is (distance from the boss, height), the four corners of the band's
        // cross-section. Subtracting `radius` from z brings the middle of the arc to the origin,
        // so the piece has to be placed `radius` away from the boss.
        for (const eng::Vec2 rh : {eng::Vec2{radius - kHalfThickness, -kHalfHeight},
                                   eng::Vec2{radius + kHalfThickness, -kHalfHeight},
                                   eng::Vec2{radius + kHalfThickness, kHalfHeight},
                                   eng::Vec2{radius - kHalfThickness, kHalfHeight}})
            r.push_back({rh.x * std::sin(a), rh.y, rh.x * std::cos(a) - radius});
        rings.push_back(std::move(r));
    }
    eng::shapes::MeshBuilder b;
    b.loft(rings, Color::white());
    b.closePart();
    return b.build(10.0f);
}

eng::Mesh zazivoCarapace() {
    const Color violet{0.45f, 0.17f, 0.6f, 1};
    const Color deep{0.25f, 0.08f, 0.34f, 1};
    const Color bone{0.75f, 0.68f, 0.8f, 1};
    eng::shapes::MeshBuilder b;
    // The single points at the bottom and top close the shell; the ellipses between them widen to
    // 2.0 by 2.3 at y = 0.05 and then narrow again.
    b.loft({{{0, -0.6f, 0.2f}},
            ellipse(1.5f, 1.8f, -0.35f),
            ellipse(2.0f, 2.3f, 0.05f),
            ellipse(1.7f, 2.0f, 0.4f),
            ellipse(0.9f, 1.1f, 0.75f),
            {{0, 0.95f, -0.1f}}},
           violet);
    b.closePart();
    // The tail begins at z = -1.6, inside the carapace, which reaches back to -2.3, so the joint
    // is hidden.
    b.loft({hullSection(1.0f, 0.55f, -1.6f, 0.1f),
            hullSection(0.65f, 0.42f, -2.7f),
            hullSection(0.32f, 0.26f, -3.4f),
            {{0, 0, -3.9f}}},
           deep);
    b.closePart();
    // Position and height of each spine, paired by index. The tip stands 0.25 behind its position,
    // so the spines lean back, and they get lower towards the tail.
    const float spineZ[] = {0.3f, -0.5f, -1.3f, -2.3f};
    const float spineH[] = {1.55f, 1.45f, 1.2f, 0.8f};
    for (int i = 0; i < 4; ++i)
        fin(b, 0.0f,
            {{0.5f, spineZ[i] + 0.35f}, {spineH[i], spineZ[i] - 0.25f}, {0.45f, spineZ[i] - 0.4f}},
            bone);
    // Dark scutes over the carapace, fanned out from its spine.
    for (int i = 0; i < 3; ++i) {
        // Going back, each scute is narrower and lower: the first is at z = 0.9, 1.5 wide and 0.45
        // high, the last at z = -0.9, 1.1 wide and 0.29 high.
        const float z = 0.9f - 0.9f * static_cast<float>(i);
        plate(b,
              {{0.25f, z + 0.35f},
               {1.5f - 0.2f * i, z + 0.05f},
               {1.35f - 0.2f * i, z - 0.4f},
               {0.25f, z - 0.3f}},
              0.45f - 0.08f * i, 0.14f, deep);
        // The left twin repeats the outline with `side` = -1, so a change to one call has to be
        // made in both.
        plate(b,
              {{0.25f, z + 0.35f},
               {1.5f - 0.2f * i, z + 0.05f},
               {1.35f - 0.2f * i, z - 0.4f},
               {0.25f, z - 0.3f}},
              0.45f - 0.08f * i, 0.14f, deep, -1.0f);
    }
    // Mandibles under the eye.
    plate(b, {{0.25f, 1.7f}, {0.75f, 1.9f}, {0.45f, 2.6f}, {0.2f, 2.2f}}, -0.2f, 0.16f, bone);
    plate(b, {{0.25f, 1.7f}, {0.75f, 1.9f}, {0.45f, 2.6f}, {0.2f, 2.2f}}, -0.2f, 0.16f, bone,
          -1.0f);
    return b.build();
}

eng::Mesh zazivoClaw(bool right) {
    const float side = right ? 1.0f : -1.0f;
    const Color teal{0.16f, 0.58f, 0.52f, 1};
    const Color tip{0.7f, 0.95f, 0.85f, 1};
    eng::shapes::MeshBuilder b;
    // Every plate of the claw is centred on y = 0, its underside at minus half its thickness. The
    // differing thicknesses of arm and jaw keep their faces at different heights where they
    // overlap.
    plate(b, {{0, -0.35f}, {1.3f, 0.35f}, {1.55f, 1.0f}, {1.0f, 0.95f}, {0, 0.35f}}, -0.18f, 0.36f,
          teal, side);
    plate(b, {{1.2f, 0.8f}, {1.85f, 1.6f}, {1.55f, 2.8f}, {1.25f, 2.05f}, {1.0f, 1.25f}}, -0.22f,
          0.44f, teal, side);
    plate(b, {{1.55f, 2.8f}, {1.7f, 3.3f}, {1.3f, 3.0f}, {1.35f, 2.5f}}, -0.14f, 0.28f, tip, side);
    plate(b, {{1.0f, 1.0f}, {0.65f, 2.2f}, {0.45f, 2.05f}, {0.7f, 1.1f}}, -0.14f, 0.28f, tip, side);
    return b.build();
}

eng::Mesh zazivoLights() {
    const Color glow = kZazivoLightColor;
    eng::shapes::MeshBuilder b;
    for (const auto& t : eng::shapes::sphereTriangles(1)) {
        const Vec3 at{0, 0.35f, 1.9f};
        b.triangle(at + t[0] * 0.6f, at + t[1] * 0.6f, at + t[2] * 0.6f, glow);
    }
    b.closePart();
    b.box({1.25f, 0.38f, -0.5f}, {0.35f, 0.14f, 0.5f}, glow);
    b.box({0.9f, 0.55f, -1.3f}, {0.3f, 0.12f, 0.4f}, glow);
    b.mirrorX();
    return b.build();
}

eng::Material dozezarMaterial() {
    eng::Material m;
    m.edgeColor = {1.0f, 0.45f, 0.15f, 1};
    return m;
}

eng::Material zazivoMaterial() {
    eng::Material m;
    m.edgeColor = {0.5f, 1.0f, 0.35f, 1};
    return m;
}

eng::Material glowMaterial(Color color, bool additive) {
    eng::Material m;
    m.color = color;
    // Only the crease colour is capped at 1. With the shield colour (0.35, 0.95, 1.3) the creases
    // become (0.75, 1, 1), while the emission keeps a blue of 1.17.
    m.emissionColor = {color.r * 0.9f, color.g * 0.9f, color.b * 0.9f, 1};
    m.edgeColor = {std::fmin(1.0f, color.r + 0.4f), std::fmin(1.0f, color.g + 0.4f),
                   std::fmin(1.0f, color.b + 0.4f), 1};
    if (additive)
        m.blend = eng::BlendMode::Additive;
    return m;
}

} // namespace content::models
