/*
 * Lofts a tail point, a four-corner ring and a nose point into one closed part; by default a
 * 0.9-long bolt has its ring at z 0.135.
 */
#include "content/models/shot_models.hpp"

#include "platform/render/mesh_shapes.hpp"

namespace content::models {

eng::Mesh bolt(float length, float radius, eng::Color color, float shoulder) {
    eng::shapes::MeshBuilder b;
    const float z = length * shoulder;
    b.loft({{{0, 0, -length * 0.5f}},
            {{radius, 0, z}, {0, radius, z}, {-radius, 0, z}, {0, -radius, z}},
            {{0, 0, length * 0.5f}}},
           color);
    b.closePart();
    return b.build();
}

} // namespace content::models
