/*
 * Turns a world into flat draw lists, then turns its particles and lines into triangles for one
 * camera. gatherScene reads the registry once and resolves world matrices, so its result can serve
 * several cameras. buildEffects has to run again for each camera, because its squares and ribbons
 * are turned towards the viewer. The lists hold plain pointers to components, so they must be used
 * while those components still exist.
 */
#include "platform/render/scene_draw.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_registry.hpp"

namespace eng {
namespace {

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Working storage of the ribbons, kept from frame to frame so drawing them allocates nothing.
struct RibbonScratch {
    std::vector<Vec3> pts, left, right;
    std::vector<float> along;
    std::vector<Color> colors;
};

// Appends one line as a strip of quads and leaves what is already in the output alone. Fewer than
// two points add nothing.
void ribbon(const LineRenderer& line, Vec3 eye, bool orthographic, Vec3 viewDir,
            std::vector<EffectVertex>& out) {
    thread_local RibbonScratch scratch;
    std::vector<Vec3>& pts = scratch.pts;
    // A copy, because the points may be moved to world space and the loop may gain a closing
    // point, while the component stays const.
    pts.assign(line.points.begin(), line.points.end());
    if (pts.size() < 2)
        return;
    if (!line.useWorldSpace) {
        const Mat4 m = worldMatrix(line.transform());
        for (Vec3& p : pts)
            p = m.transformPoint(p);
    }
    if (line.loop)
        pts.push_back(pts.front());
    // Fraction of the length at each point, for the width and colour gradients.
    std::vector<float>& along = scratch.along;
    along.assign(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vec3::distance(pts[i], pts[i - 1]);
    // Coinciding points give a length of 0; dividing by 1 instead keeps t at 0 rather than NaN.
    // For points at 0, 3 and 4 along a line, t is 0, 0.75 and 1, so a width going from 1 to 3 is
    // 2.5 at the middle point.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const Material& m = line.material;

    std::vector<Vec3>& left = scratch.left;
    std::vector<Vec3>& right = scratch.right;
    std::vector<Color>& colors = scratch.colors;
    left.clear();
    right.clear();
    colors.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // The direction at an inner point runs from its neighbour before to its neighbour after,
        // which shares a bend between both segments. At the ends the missing neighbour is the
        // point itself.
        const Vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
        const Vec3 dir = (next - prev).normalized();
        // Orthographic view rays are parallel, so one direction serves the whole line; in
        // perspective it differs from point to point.
        const Vec3 toEye = orthographic ? -viewDir : (eye - pts[i]).normalized();
        // Perpendicular to both the line and the view, so the ribbon shows its full width to the
        // camera.
        Vec3 side = Vec3::cross(dir, toEye).normalized();
        const float t = along[i] / total;
        const float w = lerp(line.startWidth, line.endWidth, t) * 0.5f;
        side = side * w;
        left.push_back(pts[i] - side);
        right.push_back(pts[i] + side);
        const Color c{lerp(line.startColor.r, line.endColor.r, t),
                      lerp(line.startColor.g, line.endColor.g, t),
                      lerp(line.startColor.b, line.endColor.b, t),
                      lerp(line.startColor.a, line.endColor.a, t)};
        // The material's colour multiplies, while its emission is added to red, green and blue and
        // leaves alpha as it was.
        const Color lit = mul(c, m.color);
        colors.push_back({lit.r + m.emissionColor.r, lit.g + m.emissionColor.g,
                          lit.b + m.emissionColor.b, lit.a});
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // Neighbouring quads share their two corners at a point, so the strip has no gaps at
        // bends.
        const EffectVertex a{left[i], {0, -1}, colors[i]}, b{right[i], {0, 1}, colors[i]};
        const EffectVertex c{right[i + 1], {0, 1}, colors[i + 1]};
        const EffectVertex d{left[i + 1], {0, -1}, colors[i + 1]};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

} // namespace

// Recurses up to the root. The parent's matrix stands on the left, so the local one applies first:
// a child at x = 1 under an unrotated parent at x = 10 with scale 2 lands at x = 12.
Mat4 worldMatrix(const Transform& t) {
    const Mat4 local = Mat4::trs(t.localPosition, t.localRotation, t.localScale);
    return t.parent() != nullptr ? worldMatrix(*t.parent()) * local : local;
}

LightItem defaultLight() {
    LightItem l;
    l.direction = Vec3{0.35f, -1.0f, 0.45f}.normalized();
    l.color = {1.0f, 0.97f, 0.92f, 1.0f};
    return l;
}

SceneItems gatherScene(World& world) {
    SceneItems items;
    gatherScene(world, items);
    return items;
}

// The lists are cleared rather than replaced, which keeps their capacity for the next frame.
void gatherScene(World& world, SceneItems& items) {
    RenderRegistry& registry = renderRegistry(world);
    Camera::allCameras(world, items.cameras);
    items.opaque.clear();
    items.blended.clear();
    registry.meshes.forEach([&](MeshRenderer& r) {
        if (!r.mesh || r.mesh->indices.empty())
            return;
        const MeshItem item{&r, worldMatrix(r.transform())};
        (r.material.blend == BlendMode::Opaque ? items.opaque : items.blended).push_back(item);
    });
    items.lights.clear();
    registry.lights.forEach([&](Light& l) {
        LightItem item;
        item.directional = l.type == Light::Type::Directional;
        item.direction = l.transform().forward().normalized();
        item.position = l.transform().position();
        // Intensity scales the colour channels; alpha is fixed at 1.
        item.color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity,
                      1.0f};
        item.range = l.range;
        items.lights.push_back(item);
    });
    items.particles.clear();
    registry.particles.forEach([&](ParticleSystem& p) {
        if (p.particleCount() > 0)
            items.particles.push_back(&p);
    });
    items.lines.clear();
    registry.lines.forEach([&](LineRenderer& l) {
        if (l.positionCount() >= 2)
            items.lines.push_back(&l);
    });
}

// Particles are written by pointer into space sized beforehand, and ribbons are appended after
// them. The pointer is not checked against the end, so particleCount() must agree with what
// particles() yields.
void buildEffects(const SceneItems& items, const Camera& camera, std::vector<EffectVertex>& out) {
    out.clear();
    std::size_t count = 0;
    for (const ParticleSystem* p : items.particles)
        count += static_cast<std::size_t>(p->particleCount());
    // Grown by doubling: a crowd of effects that swells a little each frame finds room.
    if (out.capacity() < count * 6)
        out.reserve(std::max(count * 6, out.capacity() * 2));
    // Six corners per particle: 20 particles need 120 vertices, and a capacity of 100 would have
    // grown to 200 above.
    out.resize(count * 6);
    EffectVertex* v = out.data();
    const Quat r = camera.transform().rotation();
    const Vec3 right = r * Vec3::right(), up = r * Vec3::up(), forward = r * Vec3::forward();
    for (const ParticleSystem* p : items.particles) {
        const bool local = p->simulationSpace == ParticleSystem::Space::Local;
        // Particles simulated in world space are used as they stand; local ones follow their
        // transform. Their size comes from sizeOf alone, not from the transform's scale.
        const Mat4 m = local ? worldMatrix(p->transform()) : Mat4::identity();
        for (const Particle& q : p->particles()) {
            const Vec3 c = local ? m.transformPoint(q.position) : q.position;
            const float h = p->sizeOf(q) * 0.5f;
            const Color col = p->colorOf(q);
            const Vec3 dx = right * h, dy = up * h;
            const EffectVertex a{c - dx - dy, {-1, -1}, col}, b{c - dx + dy, {-1, 1}, col};
            const EffectVertex e{c + dx + dy, {1, 1}, col}, d{c + dx - dy, {1, -1}, col};
            v[0] = a;
            v[1] = b;
            v[2] = e;
            v[3] = a;
            v[4] = e;
            v[5] = d;
            v += 6;
        }
    }
    // Appending may move the storage, so the write pointer used for the particles is not valid
    // from here on.
    for (const LineRenderer* l : items.lines)
        ribbon(*l, camera.transform().position(), camera.orthographic, forward, out);
}

} // namespace eng
