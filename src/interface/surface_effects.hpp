#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace eng {
class Mesh;
class MeshRenderer;
} // namespace eng

// Scrolls the main texture of its object's material with game time (the levels' sky).
class ScrollingTexture : public eng::Component {
public:
    float scrollX = 0.5f;
    float scrollY = 0.5f;

    void update() override;
};

// Blends two colours across an element, left to right or bottom to top (menu panels). Applied
// to the element's mesh whenever it is rebuilt.
class Gradient : public eng::Component {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    struct Vertex {
        eng::Vec3 position;
        eng::Color color;
    };

    Type GradientType = Type::Vertical;
    float Offset = 0.0f;
    eng::Color StartColor = eng::Color::white();
    eng::Color EndColor = eng::Color::black();

    // Recolours the vertices of the mesh on this object's renderer (or of `mesh`).
    void ModifyMesh(eng::Mesh& mesh);
    void ModifyVertices(std::vector<Vertex>& vertices) const;

    void start() override;
    void lateUpdate() override;

private:
    std::vector<Vertex> stream_;
    std::uint64_t applied_ = 0; // the mesh version last recoloured
};

// A low-poly sea: every triangle gets its own corners, and circular waves from waveSource1
// lift them each frame.
class Water : public eng::Component {
public:
    eng::Vec3 waveSource1{2.0f, 0.0f, 2.0f};
    float waveFrequency = 0.53f;
    float waveHeight = 0.48f;
    float waveLength = 0.71f;
    bool edgeBlend = true;
    bool forceFlatShading = true;

    void start() override;
    void update() override;

    eng::MeshRenderer* makeMeshLowPoly(eng::MeshRenderer* filter);
    void setEdgeBlend();
    void CalcWave();

    const std::vector<eng::Vec3>& vertices() const { return verts; }

private:
    std::shared_ptr<eng::Mesh> mesh;
    std::vector<eng::Vec3> verts;
};
