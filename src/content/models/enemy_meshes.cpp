/*
 * Builds the three ordinary enemies, each in a local MeshBuilder, with colours given by the caller
 * and shaded per part. The fighter is mirrored from its right side, the saucer is stacked from
 * rings about the y axis, and the mine is a sphere with a spike raised on every facet.
 */
#include "content/models/enemy_meshes.hpp"

#include <cmath>

#include "content/models/model_parts.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace content::models {
namespace {
constexpr float kPi = 3.14159265f;
} // namespace

eng::Mesh enemyFighter(eng::Color body, eng::Color trim) {
    eng::shapes::MeshBuilder b;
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
    // Blades and tip plates are doubled here; hull and canopy straddle x = 0 and so come
    // afterwards.
    b.mirrorX();
    b.loft({hullSection(0.4f, 0.25f, -0.7f),
            hullSection(0.6f, 0.4f, -0.1f),
            hullSection(0.35f, 0.25f, 0.45f),
            {{0, 0, 0.9f}}},
           body);
    b.closePart();
    // The canopy's lowest point is at y = 0, inside the hull, so only its upper part shows. Its
    // colour is a brightened trim: the default red of 0.3 becomes 0.66.
    b.loft({{{0, 0.18f, -0.35f}},
            {{0.12f, 0.14f, 0.0f}, {0, 0.3f, 0.0f}, {-0.12f, 0.14f, 0.0f}, {0, 0, 0.0f}},
            {{0, 0.12f, 0.3f}}},
           shade(trim, 2.2f));
    b.closePart();
    return b.build();
}

eng::Mesh enemySaucer(eng::Color body, eng::Color dome) {
    eng::shapes::MeshBuilder b;
    constexpr int n = 12;
    b.loft({{{0, -0.28f, 0}},
            eng::shapes::ring(0.5f, -0.16f, n),
            eng::shapes::ring(1.0f, -0.02f, n),
            eng::shapes::ring(0.95f, 0.07f, n),
            eng::shapes::ring(0.5f, 0.15f, n)},
           body);
    b.closePart();
    // The dome starts at 0.1, below the saucer's top ring at 0.15, which leaves no gap between
    // them.
    b.loft({eng::shapes::ring(0.44f, 0.1f, n / 2, 0.5f),
            eng::shapes::ring(0.32f, 0.36f, n / 2),
            {{0, 0.46f, 0}}},
           dome);
    b.closePart();
    // Three landing lights on the rim.
    for (int i = 0; i < 3; ++i) {
        // The quarter turn puts the first light at the nose, (0, 0.9) in x and z; the others
        // follow at 210 and 330 degrees.
        const float a = static_cast<float>(i) * 2.0f * kPi / 3.0f + kPi / 2.0f;
        b.box({0.9f * std::cos(a), 0.0f, 0.9f * std::sin(a)}, {0.14f, 0.12f, 0.14f},
              shade(dome, 0.9f));
    }
    return b.build();
}

eng::Mesh enemyMine(eng::Color color) {
    eng::shapes::MeshBuilder b;
    for (const auto& t : eng::shapes::sphereTriangles(0)) {
        const eng::Vec3 a = t[0] * 0.5f, c1 = t[1] * 0.5f, c2 = t[2] * 0.5f;
        // The middle of a flat facet lies inside the sphere, so it is normalized before being
        // pushed out to 0.95. The facet itself is not drawn, as the three sides of its spike cover
        // it.
        const eng::Vec3 apex = ((t[0] + t[1] + t[2]) / 3.0f).normalized() * 0.95f;
        b.triangle(a, c1, apex, color);
        b.triangle(c1, c2, apex, shade(color, 0.8f));
        b.triangle(c2, a, apex, shade(color, 0.9f));
    }
    b.closePart();
    return b.build();
}

} // namespace content::models
