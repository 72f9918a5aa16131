/*
 * Cuts a gem from three rings of corners and a bottom point, adding the facets side by side and
 * then the flat top before the part is closed, and pairs it with a material that lights itself.
 */
#include "content/models/stone_model.hpp"

#include <cstddef>
#include <vector>

#include "content/models/model_parts.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace content::models {

eng::Mesh stoneGem(float radius, int sides) {
    // Three is the least number of sides that encloses a volume.
    sides = sides < 3 ? 3 : sides;
    const eng::Color light{0.85f, 0.55f, 0.12f, 1}, deep{0.6f, 0.3f, 0.04f, 1};
    const std::vector<eng::Vec3> table =
        eng::shapes::ring(radius * 0.5f, radius * 0.5f, sides, 0.5f);
    const std::vector<eng::Vec3> upper = eng::shapes::ring(radius, radius * 0.1f, sides);
    const std::vector<eng::Vec3> lower = eng::shapes::ring(radius, -radius * 0.05f, sides);
    const eng::Vec3 culet{0, -radius * 1.05f, 0};
    eng::shapes::MeshBuilder b;
    const auto n = static_cast<std::size_t>(sides);
    for (std::size_t j = 0; j < n; ++j) {
        // The last side wraps to the first: with six sides, j = 5 gives k = 0.
        const std::size_t k = (j + 1) % n;
        const eng::Color face = j % 2 == 0 ? light : deep;
        const eng::Color other = j % 2 == 0 ? deep : light;
        // Crown: a kite from each table edge down to the girdle, split by its star point.
        b.triangle(table[j], table[k], upper[k], face);
        b.triangle(table[j], upper[k], upper[j], shade(other, 1.05f));
        b.quad(upper[j], upper[k], lower[k], lower[j], shade(deep, 0.85f));
        b.triangle(lower[j], lower[k], culet, other);
    }
    // A fan from corner 0 covers the table in n - 2 triangles, four for a six-sided stone.
    for (std::size_t j = 1; j + 1 < n; ++j)
        b.triangle(table[0], table[j + 1], table[j], light);
    b.closePart();
    return b.build(15.0f);
}

eng::Material stoneMaterial() {
    eng::Material m;
    m.emissionColor = {0.18f, 0.08f, 0.0f, 1};
    m.edgeColor = {0.7f, 0.45f, 0.1f, 1};
    m.edgeWidth = 1.0f;
    return m;
}

} // namespace content::models
