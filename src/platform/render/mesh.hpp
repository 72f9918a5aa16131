#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace eng {

struct Bounds {
    Vec3 min, max;
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// Triangles made in code. Front faces wind clockwise seen from outside (left-handed frame), so
// cross(b - a, c - a) points out of the surface.
//
// Whoever edits the arrays calls markChanged() so the renderer uploads them again.
class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color> colors; // per vertex; empty means white
    std::vector<Vec2> uv;      // empty means no texture coordinates
    // Per vertex: the corner's distance coordinates to the edges that glow. A component that
    // reaches 0 across a triangle marks a glowing edge; one that stays at 1 marks none. Empty
    // means no glowing edges (see makeFlat).
    std::vector<Vec3> edgeCoords;
    std::vector<std::uint32_t> indices; // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }

    // Smooth normals, area weighted; on a flat mesh each corner gets its face normal.
    void recalculateNormals();
    void recalculateBounds();
    // One vertex per triangle corner with the face normal, so lighting shows facets. Edges
    // between faces meeting at more than `creaseDegrees`, and open borders, are marked to glow.
    void makeFlat(float creaseDegrees = 20.0f);

    // Often rewritten (a wave surface): the renderer keeps it in a stream buffer.
    bool dynamic = false;
    void markChanged() { ++version_; }
    std::uint64_t version() const { return version_; }
    // Stays the same for the life of the mesh, unlike its address.
    std::uint64_t id() const { return id_.value; }

private:
    // A copy is another mesh to the renderer, so it gets an id of its own.
    struct UniqueId {
        std::uint64_t value;
        UniqueId();
        UniqueId(const UniqueId&)
            : UniqueId() {}
        UniqueId& operator=(const UniqueId&) { return *this; }
    };

    Bounds bounds_;
    std::uint64_t version_ = 1;
    UniqueId id_;
};

} // namespace eng
