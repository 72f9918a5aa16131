/*
 * Animates or recolours meshes and materials while the scene runs. ScrollingTexture derives an
 * offset from game time, Gradient colours vertices by position, and Water moves the vertices of
 * its own copy of a mesh. Gradient remembers the mesh version it last coloured and skips the work
 * until that version changes. Water must build its copy in start before CalcWave has anything to
 * move.
 */
#include "interface/surface_effects.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/display_settings.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace {

constexpr int kDepthTexture = 1;
constexpr float kPi = 3.1415927f;

// Clamping t means an Offset can push part of an element to a solid end colour, but never past it.
eng::Color blend(eng::Color a, eng::Color b, float t) {
    t = eng::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace

// ---- ScrollingTexture

void ScrollingTexture::update() {
    if (auto* renderer = getComponent<eng::MeshRenderer>()) {
        const auto t = static_cast<float>(world().time().time);
        renderer->material.textureOffset = {t * scrollX, t * scrollY};
    }
}

// ---- Gradient

void Gradient::ModifyVertices(std::vector<Vertex>& vertices) const {
    if (vertices.empty())
        return;
    const bool horizontal = GradientType == Type::Horizontal;
    auto along = [horizontal](const Vertex& v) { return horizontal ? v.position.x : v.position.y; };
    float lo = along(vertices.front()), hi = lo;
    for (const Vertex& v : vertices) {
        lo = std::min(lo, along(v));
        hi = std::max(hi, along(v));
    }
    // No spread to blend over: the middle of the blend.
    const float spread = hi - lo;
    for (Vertex& v : vertices) {
        // For positions 0 to 100 and an Offset of 0.25, a vertex at 50 gets 0.5 - 0.25 = 0.25, a
        // quarter of the way through the blend.
        const float t = (spread > 0.0f ? (along(v) - lo) / spread : 0.5f) - Offset;
        // Vertical blends swap the colours because t grows with y: the low end gets EndColor and
        // the high end StartColor when Offset is 0.
        v.color = horizontal ? blend(StartColor, EndColor, t) : blend(EndColor, StartColor, t);
    }
}

void Gradient::ModifyMesh(eng::Mesh& target) {
    stream_.resize(target.vertices.size());
    for (std::size_t i = 0; i < stream_.size(); ++i)
        stream_[i].position = target.vertices[i];
    ModifyVertices(stream_);
    if (stream_.empty())
        return;
    target.colors.resize(stream_.size());
    for (std::size_t i = 0; i < stream_.size(); ++i)
        target.colors[i] = stream_[i].color;
    target.markChanged();
    // Read after markChanged, so lateUpdate compares with the version this recolouring left behind
    // and does not take it for a rebuild.
    applied_ = target.version();
}

void Gradient::start() {
    lateUpdate();
}

void Gradient::lateUpdate() {
    // Only when the element's mesh was rebuilt since the last time.
    auto* renderer = getComponent<eng::MeshRenderer>();
    if (renderer != nullptr && renderer->mesh && renderer->mesh->version() != applied_)
        ModifyMesh(*renderer->mesh);
}

// ---- Water

void Water::start() {
    if (eng::Camera* camera = eng::Camera::main(world()))
        camera->depthTextureMode |= kDepthTexture;
    makeMeshLowPoly(getComponent<eng::MeshRenderer>());
}

void Water::update() {
    CalcWave();
    setEdgeBlend();
}

// Gives each index its own vertex, so neighbouring triangles share no corner and their normals are
// not averaged together. A quad with 4 vertices and 6 indices becomes 6 vertices with indices 0 to
// 5.
eng::MeshRenderer* Water::makeMeshLowPoly(eng::MeshRenderer* filter) {
    if (filter == nullptr || !filter->mesh)
        return filter;
    // A mesh of its own: the waves must not move every other user of a shared one.
    mesh = std::make_shared<eng::Mesh>(*filter->mesh);
    std::vector<eng::Vec3> corners(mesh->indices.size());
    std::vector<eng::Color> colors;
    for (std::size_t i = 0; i < mesh->indices.size(); ++i) {
        corners[i] = mesh->vertices[mesh->indices[i]];
        if (!mesh->colors.empty())
            colors.push_back(mesh->colors[mesh->indices[i]]);
    }
    // Renumber only after the loop above has read the corners and colours through the old indices.
    for (std::size_t i = 0; i < mesh->indices.size(); ++i)
        mesh->indices[i] = static_cast<std::uint32_t>(i);
    mesh->vertices = corners;
    mesh->colors = colors;
    // These were laid out for the old vertices and would no longer match the new count or order.
    mesh->uv.clear();
    mesh->edgeCoords.clear();
    mesh->recalculateBounds();
    mesh->recalculateNormals();
    mesh->dynamic = true;
    mesh->markChanged();
    verts = mesh->vertices;
    filter->mesh = mesh;
    return filter;
}

void Water::CalcWave() {
    if (!mesh)
        return;
    const auto t = static_cast<float>(world().time().time);
    for (eng::Vec3& v : verts) {
        const float d = std::fmod(eng::Vec3::distance({v.x, 0.0f, v.z}, waveSource1), waveLength);
        // Points at the same distance rise and fall together. With a waveLength of 0.71, a point
        // 0.355 away is half a cycle off and moves opposite to the source. Distance is added to
        // the time phase, so crests travel towards the source. Only y changes, so the distances
        // stay the same from frame to frame.
        v.y = waveHeight * std::sin(waveFrequency * t * 2.0f * kPi + (d / waveLength) * 2.0f * kPi);
    }
    // Same size every frame, so the copy reuses the mesh's storage.
    std::copy(verts.begin(), verts.end(), mesh->vertices.begin());
    mesh->recalculateNormals();
    mesh->dynamic = true;
    mesh->markChanged();
}

void Water::setEdgeBlend() {
    eng::DisplaySettings& settings = eng::display(world());
    // Without depth texture support the flag itself is cleared, so the keyword stays off on later
    // frames unless edgeBlend is set again.
    if (!settings.supportsDepthTextures)
        edgeBlend = false;
    if (edgeBlend) {
        settings.enableKeyword("WATER_EDGEBLEND_ON");
        if (eng::Camera* camera = eng::Camera::main(world()))
            camera->depthTextureMode |= kDepthTexture;
    } else {
        settings.disableKeyword("WATER_EDGEBLEND_ON");
    }
}
