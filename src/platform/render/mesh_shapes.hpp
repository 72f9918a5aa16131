#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

// Flat-shaded low-poly meshes made in code: a builder of closed faceted pieces and a few
// primitives, each centred on its origin.
namespace eng::shapes {

// Collects faceted pieces. Each piece is closed, and closePart() turns its faces outward, so
// a piece can be written down in either winding.
class MeshBuilder {
public:
    void triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
    // Rings of equal size joined side by side; a ring of one point is an apex. The first and
    // last rings, when they have three points or more, are capped.
    void loft(const std::vector<std::vector<Vec3>>& rings, Color color);
    // A flat outline swept along `depth` into a capped prism.
    void extrude(const std::vector<Vec3>& outline, Vec3 depth, Color color);
    // An axis-aligned box piece.
    void box(Vec3 centre, Vec3 size, Color color);
    // The faces added since the last call form one closed piece: orient them outward.
    void closePart();
    // A copy of every piece so far mirrored across x = 0.
    void mirrorX();

    std::size_t triangleCount() const { return tris_.size(); }
    // Flat shading with the creases marked to glow.
    Mesh build(float creaseDegrees = 20.0f) const;

private:
    struct Tri {
        Vec3 a, b, c;
        Color color;
    };
    std::vector<Tri> tris_;
    std::size_t partStart_ = 0;
};

// `sides` points on a circle of `radius` about the y axis at height `y`, the first at angle
// `turn` steps (of a full turn / sides) from +x.
std::vector<Vec3> ring(float radius, float y, int sides, float turn = 0.0f);
// The faces of a unit icosahedron split `levels` times, each as three corners on the sphere.
std::vector<std::array<Vec3, 3>> sphereTriangles(int levels);

Mesh box(Vec3 size, Color color = Color::white());
// An icosahedron split `subdivisions` times (0: 20 faces, 1: 80).
Mesh icosphere(float radius, int subdivisions = 1, Color color = Color::white());
// A flat rectangle in the x-z plane facing +y, split into cells (a water surface).
Mesh plane(float width, float depth, int cellsX = 1, int cellsZ = 1, Color color = Color::white());

} // namespace eng::shapes
