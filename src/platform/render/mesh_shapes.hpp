#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

// Low-poly game shapes made in code. Every shape is centred on its origin with its nose along
// +z and its top along +y; give an enemy a half turn about y to face the player.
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

Mesh box(Vec3 size, Color color = Color::white());
// An icosahedron split `subdivisions` times (0: 20 faces, 1: 80).
Mesh icosphere(float radius, int subdivisions = 1, Color color = Color::white());
// A cut stone: a table on top, a crown down to the girdle and a pointed pavilion.
Mesh gem(float radius, Color color = Color::white(), int sides = 8);
// An elongated double pyramid for shots, pointing along +z.
Mesh bolt(float length, float radius, Color color = Color::white());
// A flat rectangle in the x-z plane facing +y, split into cells (a water surface).
Mesh plane(float width, float depth, int cellsX = 1, int cellsZ = 1, Color color = Color::white());

// The look of a player ship: a hull with a canopy, swept wings, fins and an engine.
struct ShipStyle {
    float length = 2.0f;
    float bodyWidth = 0.55f;
    float bodyHeight = 0.35f;
    float wingSpan = 1.7f;  // tip to tip
    float wingChord = 0.8f; // at the root
    float tipChord = 0.25f;
    float wingSweep = 0.45f; // how far the tip's leading edge sits behind the root's
    float wingZ = 0.1f;      // the root's leading edge
    float finHeight = 0.35f;
    bool twinFins = false;
    Color hull{0.55f, 0.6f, 0.7f, 1};
    Color wing{0.3f, 0.36f, 0.5f, 1};
    Color canopy{0.55f, 0.9f, 1.0f, 1};
    Color engine{1.0f, 0.55f, 0.2f, 1};
};
// The five ships, by character index 0 to 4 (out of range: the middle one).
ShipStyle shipStyle(int character);
Mesh ship(const ShipStyle& style);

// Enemies, in the same frame as the ships (nose along +z).
Mesh enemyFighter(Color body = {0.75f, 0.2f, 0.2f, 1}, Color trim = {0.3f, 0.08f, 0.1f, 1});
Mesh enemySaucer(Color body = {0.45f, 0.5f, 0.55f, 1}, Color dome = {0.4f, 1.0f, 0.6f, 1});
Mesh enemyMine(Color body = {0.6f, 0.3f, 0.8f, 1});
Mesh enemyBoss(Color body = {0.35f, 0.3f, 0.4f, 1}, Color trim = {0.9f, 0.25f, 0.3f, 1});

} // namespace eng::shapes
