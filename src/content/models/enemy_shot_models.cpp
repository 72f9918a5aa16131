/*
 * Builds the meshes and materials of the enemies' shots from a size and a colour. A mesh carries
 * the shape and its facet colours, and a material adds the glow and the crease colour, so a shot
 * needs one of each. Nothing is kept between calls.
 */
#include "content/models/enemy_shot_models.hpp"

#include "content/models/model_parts.hpp"
#include "content/models/shot_models.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace content::models {

eng::Mesh enemyShotOrb(float radius, eng::Color color, int subdivisions) {
    eng::shapes::MeshBuilder b;
    const eng::Color light = shade(color, 1.15f), deep = shade(color, 0.7f);
    bool odd = false;
    for (const auto& t : eng::shapes::sphereTriangles(subdivisions)) {
        // The sphere's corners are scaled out to `radius`. The shades alternate in list order, not
        // by position, so two neighbouring facets may still match.
        b.triangle(t[0] * radius, t[1] * radius, t[2] * radius, odd ? deep : light);
        odd = !odd;
    }
    b.closePart();
    return b.build(10.0f);
}

eng::Mesh enemyShotDart(float length, float radius, eng::Color color) {
    return bolt(length, radius, color, 0.1f);
}

eng::Mesh enemyShotDiamond(float radius, eng::Color color) {
    // An octahedron flattened to the flight plane: from above, a diamond pointing up the
    // screen.
    const float h = radius * 0.35f;
    const eng::Vec3 up{0, h, 0}, down{0, -h, 0};
    const eng::Vec3 rim[4] = {{0, 0, radius}, {radius, 0, 0}, {0, 0, -radius}, {-radius, 0, 0}};
    eng::shapes::MeshBuilder b;
    for (int i = 0; i < 4; ++i) {
        const eng::Vec3 a = rim[i], c = rim[(i + 1) % 4];
        b.triangle(up, a, c, color);
        // Swapping a and c reverses the winding, so the lower faces point outward and down as the
        // upper ones point outward and up.
        b.triangle(down, c, a, shade(color, 0.8f));
    }
    b.closePart();
    return b.build(10.0f);
}

eng::Material enemyShotContrastMaterial(eng::Color color) {
    eng::Material m;
    m.color = eng::Color::white();
    // The constant part keeps dark channels pale: a green of 0.16 becomes 0.55 * 0.16 + 0.3, about
    // 0.39.
    m.emissionColor = {0.55f * color.r + 0.3f, 0.55f * color.g + 0.3f, 0.55f * color.b + 0.2f, 1};
    m.edgeColor = {0.02f, 0.0f, 0.05f, 1};
    m.edgeWidth = 4.0f;
    return m;
}

eng::Material enemyShotMaterial(eng::Color color) {
    eng::Material m;
    m.color = color;
    m.emissionColor = {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1};
    // Creases a little paler than the shot, never white: a small shot is mostly creases.
    m.edgeColor = {1.0f, color.g * 1.6f + 0.08f, color.b * 1.2f + 0.08f, 1};
    m.edgeWidth = 1.0f;
    return m;
}

} // namespace content::models
