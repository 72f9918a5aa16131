#include "content/models/pickup_models.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

#include "content/models/model_parts.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace content::models {
namespace {

using eng::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kThickness = 0.22f;
// Low enough that the facets of the top stay below the crease angle: only the rim glows.
constexpr float kDome = 0.08f;

// Points on the flight plane (x across, z up the screen), `radii` taken in turn.
std::vector<Vec3> starOutline(int points, const std::vector<float>& radii, float turn) {
    std::vector<Vec3> out;
    const int n = points * static_cast<int>(radii.size());
    for (int i = 0; i < n; ++i) {
        const float a = turn + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float r = radii[static_cast<std::size_t>(i) % radii.size()];
        out.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    return out;
}

std::vector<Vec3> crossOutline(float halfWidth, float reach) {
    const float w = halfWidth, l = reach;
    return {{w, 0, l},   {w, 0, w},   {l, 0, w},   {l, 0, -w}, {w, 0, -w}, {w, 0, -l},
            {-w, 0, -l}, {-w, 0, -w}, {-l, 0, -w}, {-l, 0, w}, {-w, 0, w}, {-w, 0, l}};
}

// A slab of the outline (which every point of sees its centre, the origin) with a faint dome on
// each face; the top's fan alternates two shades so the emblem shimmers as it turns.
eng::Mesh emblem(const std::vector<Vec3>& outline) {
    const eng::Color face = eng::Color::white();
    eng::shapes::MeshBuilder b;
    const Vec3 up{0, kThickness * 0.5f, 0};
    const Vec3 top{0, kThickness * 0.5f + kDome, 0}, bottom{0, -kThickness * 0.5f - kDome, 0};
    const std::size_t n = outline.size();
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = (j + 1) % n;
        const Vec3 a = outline[j] + up, c = outline[k] + up;
        const Vec3 a2 = outline[j] - up, c2 = outline[k] - up;
        b.triangle(top, a, c, j % 2 == 0 ? face : shade(face, 0.8f));
        b.quad(a, a2, c2, c, shade(face, 0.55f));
        b.triangle(bottom, c2, a2, shade(face, 0.4f));
    }
    b.closePart();
    return b.build(20.0f);
}

} // namespace

eng::Color pickupColor(PickupKind kind) {
    switch (kind) {
    case PickupKind::Attack:
        return {1.0f, 0.38f, 0.12f, 1}; // flame orange
    case PickupKind::Repair:
        return {0.3f, 1.0f, 0.42f, 1}; // bright green
    case PickupKind::Luck:
        return {0.68f, 0.42f, 1.0f, 1}; // violet, as the power-up wall and its button
    }
    return eng::Color::white();
}

eng::Mesh pickupEmblem(PickupKind kind) {
    switch (kind) {
    case PickupKind::Attack:
        return emblem(starOutline(8, {1.05f, 0.6f}, 0.0f));
    case PickupKind::Repair:
        return emblem(crossOutline(0.36f, 1.0f));
    case PickupKind::Luck:
        return emblem(starOutline(4, {1.2f, 0.4f}, 0.0f));
    }
    return {};
}

eng::Material pickupMaterial(PickupKind kind) {
    const eng::Color c = pickupColor(kind);
    eng::Material m;
    m.color = shade(c, 0.75f);
    m.emissionColor = shade(c, 0.3f);
    // A rim of the same hue, lighter, not white: a white rim would wash a thin emblem out.
    m.edgeColor = shade(c, 0.8f);
    m.edgeWidth = 2.5f;
    return m;
}

} // namespace content::models
