/*
 * Turns a world into plain arrays a renderer can draw from. gatherScene runs first: it walks the
 * render registry and fills a SceneItems with cameras, meshes, lights, particle records and lines.
 * From those items buildRibbons makes camera-facing triangles and batchMeshes makes instanced
 * batches; both depend on the view, so they are run again for another camera. The output vectors
 * are cleared and refilled rather than replaced, which keeps their storage between frames. The
 * items hold plain pointers to components, and buildRibbons reads the lines through them, so they
 * must be used while those components still exist.
 */
#include "platform/render/scene_draw.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/prefetch.hpp"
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

// Appends two triangles per segment to `out` without clearing it, so many lines share one vertex
// list. Fewer than two points add nothing.
void ribbon(const LineRenderer& line, Vec3 eye, bool orthographic, Vec3 viewDir,
            std::vector<EffectVertex>& out) {
    // One scratch per thread, so threads do not share it. The references below point into it, and
    // every vector is refilled or cleared before use because it still holds the previous line's
    // data.
    thread_local RibbonScratch scratch;
    std::vector<Vec3>& pts = scratch.pts;
    pts.assign(line.points.begin(), line.points.end());
    if (pts.size() < 2)
        return;
    if (!line.useWorldSpace) {
        const Mat4 m = worldMatrix(line.transform());
        for (Vec3& p : pts)
            p = m.transformPoint(p);
    }
    // The copy of the first point gives the closing segment its own length and end colour. It has
    // to come before the lengths are measured: a loop of 3 points becomes 4 points and 3 segments.
    if (line.loop)
        pts.push_back(pts.front());
    // Fraction of the length at each point, for the width and colour gradients.
    std::vector<float>& along = scratch.along;
    along.assign(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vec3::distance(pts[i], pts[i - 1]);
    // When all points coincide the length is 0; dividing by 1 instead keeps every fraction at 0
    // rather than NaN.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const Material& m = line.material;

    std::vector<Vec3>& left = scratch.left;
    std::vector<Vec3>& right = scratch.right;
    std::vector<Color>& colors = scratch.colors;
    left.clear();
    right.clear();
    colors.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // An inner point takes its direction from both neighbours, so the two segments that meet
        // there share one pair of edge points and leave no gap. At either end the missing
        // neighbour is the point itself, which leaves the direction of the single segment.
        const Vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < pts.size() ? i + 1 : i];
        const Vec3 dir = (next - prev).normalized();
        // An orthographic camera sees every point along the same direction, so only a perspective
        // view needs a separate one per point.
        const Vec3 toEye = orthographic ? -viewDir : (eye - pts[i]).normalized();
        Vec3 side = Vec3::cross(dir, toEye).normalized();
        const float t = along[i] / total;
        // Halved because the offset goes to both sides: a width of 0.1 puts the edges 0.05 from
        // the centre line.
        const float w = lerp(line.startWidth, line.endWidth, t) * 0.5f;
        side = side * w;
        left.push_back(pts[i] - side);
        right.push_back(pts[i] + side);
        const Color c{lerp(line.startColor.r, line.endColor.r, t),
                      lerp(line.startColor.g, line.endColor.g, t),
                      lerp(line.startColor.b, line.endColor.b, t),
                      lerp(line.startColor.a, line.endColor.a, t)};
        const Color lit = mul(c, m.color);
        // Emission is added after the multiplication, so a black material colour still glows;
        // alpha takes no part in it.
        colors.push_back({lit.r + m.emissionColor.r, lit.g + m.emissionColor.g,
                          lit.b + m.emissionColor.b, lit.a});
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        // The second coordinate runs from -1 on the left edge to 1 on the right, with 0 on the
        // centre line.
        const EffectVertex a{left[i], {0, -1}, colors[i]}, b{right[i], {0, 1}, colors[i]};
        const EffectVertex c{right[i + 1], {0, 1}, colors[i + 1]};
        const EffectVertex d{left[i + 1], {0, -1}, colors[i + 1]};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

MeshInstance instanceOf(const Mat4& model, const Material& m) {
    MeshInstance i;
    // Three rows are enough: the last row of a matrix built from translation, rotation and scale
    // is 0, 0, 0, 1.
    for (int r = 0; r < 3; ++r)
        i.row[r] = {model.at(r, 0), model.at(r, 1), model.at(r, 2), model.at(r, 3)};
    i.color = m.color;
    // The fourth component carries the edge width, not an alpha.
    i.emission = {m.emissionColor.r, m.emissionColor.g, m.emissionColor.b, m.edgeWidth};
    i.edge = {m.edgeColor.r, m.edgeColor.g, m.edgeColor.b, 1};
    i.texTransform = {m.textureOffset.x, m.textureOffset.y, m.textureScale.x, m.textureScale.y};
    return i;
}

// The records of a system's particles after those already in `out`.
void appendParticles(const ParticleSystem& p, std::vector<ParticleInstance>& out) {
    // The write pointer is taken after the resize, since growing may move the storage.
    const std::size_t first = out.size();
    out.resize(first + p.particles().size()); // grows by doubling, as vectors do
    ParticleInstance* v = out.data() + first;
    // Local particles go through the emitter's full matrix, while world ones already have their
    // final position. Only the position is transformed; the size is written without the emitter's
    // scale.
    const bool local = p.simulationSpace == ParticleSystem::Space::Local;
    const Mat4 m = local ? worldMatrix(p.transform()) : Mat4::identity();
    for (const Particle& q : p.particles()) {
        const Color c = p.colorOf(q);
        *v++ = {local ? m.transformPoint(q.position) : q.position,
                {toHalf(c.r * c.a), toHalf(c.g * c.a), toHalf(c.b * c.a)},
                toHalf(p.sizeOf(q))};
    }
}

// The texture's place in the names met so far, which stay in name order: a new one moves those
// after it up by one, in the meshes gathered before it too.
std::uint32_t textureIndex(SceneItems& items, const std::string& name) {
    // Index 0 stands for no texture. Real names start at 1, behind the empty string kept at the
    // front of the list.
    if (name.empty())
        return 0;
    std::vector<std::string>& names = items.textures;
    if (names.empty() || !names.front().empty())
        names.insert(names.begin(), std::string());
    const auto at = std::lower_bound(names.begin() + 1, names.end(), name);
    const auto index = static_cast<std::uint32_t>(at - names.begin());
    if (at != names.end() && *at == name)
        return index;
    names.insert(at, name);
    // With names "", "b" and a mesh at index 1, adding "a" inserts it at 1 and moves that mesh to
    // 2. The mesh being gathered is not in either list yet, so it is not shifted and takes the
    // returned index as it is.
    for (std::vector<MeshItem>* list : {&items.opaque, &items.blended})
        for (MeshItem& m : *list)
            if (m.texture >= index)
                ++m.texture;
    return index;
}

} // namespace

Mat4 worldMatrix(const Transform& t) {
    const Mat4 local = Mat4::trs(t.localPosition, t.localRotation, t.localScale);
    // The parent's matrix goes on the left, so a point passes through the object's own transform
    // first and the root's last. Nothing is cached: each call walks up to the root.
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

void gatherScene(World& world, SceneItems& items) {
    RenderRegistry& registry = renderRegistry(world);
    Camera::allCameras(world, items.cameras);
    // Both mesh lists must be empty before the first textureIndex call, which shifts the indices
    // of whatever they hold. The texture names are not cleared here, so names from earlier
    // gatherings keep their place in the order.
    items.opaque.clear();
    items.blended.clear();
    registry.meshes.forEach([&](MeshRenderer& r) {
        if (!r.mesh || r.mesh->indices.empty())
            return;
        const Material& m = r.material;
        const MeshItem item{&r, r.mesh->id(), textureIndex(items, m.texture), m.blend,
                            instanceOf(worldMatrix(r.transform()), m)};
        (m.blend == BlendMode::Opaque ? items.opaque : items.blended).push_back(item);
    });
    items.lights.clear();
    registry.lights.forEach([&](Light& l) {
        LightItem item;
        item.directional = l.type == Light::Type::Directional;
        item.direction = l.transform().forward().normalized();
        item.position = l.transform().position();
        // Intensity is folded into the colour, so a reader of the item needs no separate factor.
        item.color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity,
                      1.0f};
        item.range = l.range;
        items.lights.push_back(item);
    });
    items.particles.clear();
    items.particleRecords.clear();
    registry.particles.forEach(
        [&](ParticleSystem& p) {
            if (p.particleCount() == 0)
                return;
            items.particles.push_back(&p);
            // Records follow the order of items.particles, each system taking as many as it has
            // particles; with systems of 3 and 5, the second starts at record 3.
            appendParticles(p, items.particleRecords);
        },
        [](const ParticleSystem& p) {
            prefetchBytes(p.particles().data(), p.particles().size() * sizeof(Particle));
        });
    items.lines.clear();
    registry.lines.forEach([&](LineRenderer& l) {
        if (l.positionCount() >= 2)
            items.lines.push_back(&l);
    });
}

void buildRibbons(const SceneItems& items, const Camera& camera, std::vector<EffectVertex>& out) {
    out.clear();
    const Vec3 forward = camera.transform().rotation() * Vec3::forward();
    for (const LineRenderer* l : items.lines)
        ribbon(*l, camera.transform().position(), camera.orthographic, forward, out);
}

// Packs a float into 16 bits: sign, 5 exponent bits and 10 mantissa bits. The branches run from
// the largest magnitudes down, and each relies on the earlier ones having returned.
std::uint16_t toHalf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t magnitude = bits & 0x7fffffffu;
    if (magnitude > 0x7f800000u) // NaN stays NaN
        return static_cast<std::uint16_t>(sign | 0x7e00u);
    if (magnitude >= 0x477ff000u) // rounds past 65504, the largest half
        return static_cast<std::uint16_t>(sign | 0x7c00u);
    // Subtracting 112 from the exponent changes the bias from 127 to 15: 1.0 is 0x3f800000,
    // becomes 0x07800000 and shifts down to 0x3c00. A carry out of the mantissa moves into the
    // exponent, which is the correct next value.
    if (magnitude >= 0x38800000u) // a normal half: rebias, round the 13 bits dropped to even
        return static_cast<std::uint16_t>(
            sign | ((magnitude - 0x38000000u + 0xfffu + ((magnitude >> 13) & 1u)) >> 13));
    if (magnitude < 0x33000000u) // under half the smallest subnormal
        return sign;
    // A subnormal half: the significand with its leading bit, shifted down, rounded to even.
    const std::uint32_t significand = (magnitude & 0x7fffffu) | 0x800000u;
    // The shift runs from 14 just below the smallest normal half to 24 at the cutoff above. For
    // 2^-24 the exponent field is 103, so the shift is 23 and the result is 1.
    const std::uint32_t shift = 126u - (magnitude >> 23);
    std::uint32_t h = significand >> shift;
    const std::uint32_t rest = significand & ((1u << shift) - 1u), halfway = 1u << (shift - 1u);
    if (rest > halfway || (rest == halfway && (h & 1u) != 0))
        ++h;
    return static_cast<std::uint16_t>(sign | h);
}

float fromHalf(std::uint16_t half) {
    const std::uint32_t sign = (half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1fu, mantissa = half & 0x3ffu;
    // Zero and subnormals count in steps of 2^-24 and have no leading bit. Negating the value
    // keeps the sign of a negative zero.
    if (exponent == 0) {
        const float v = std::ldexp(static_cast<float>(mantissa), -24);
        return sign != 0 ? -v : v;
    }
    // Adding 112 undoes the bias change in toHalf: exponent 15 becomes 127, so 0x3c00 gives 1.0.
    // Exponent 31 maps to the float's all-ones exponent, and the kept mantissa tells NaN from
    // infinity.
    const std::uint32_t bits =
        sign | (exponent == 31 ? 0x7f800000u : (exponent + 112u) << 23) | (mantissa << 13);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

namespace {

bool sameBatch(const MeshItem& a, const MeshItem& b) {
    return a.mesh == b.mesh && a.blend == b.blend && a.texture == b.texture;
}

// Mesh, then texture name, then gathering order.
bool batchBefore(const MeshItem& a, std::uint32_t ia, const MeshItem& b, std::uint32_t ib) {
    if (a.mesh != b.mesh)
        return a.mesh < b.mesh;
    if (a.texture != b.texture)
        return a.texture < b.texture;
    // The index settles ties, so std::sort gives one definite order.
    return ia < ib;
}

std::uint64_t groupHash(std::uint64_t mesh, std::uint32_t texture) {
    return (mesh * 0x9e3779b97f4a7c15ull) ^ (std::uint64_t{texture} * 0xc2b2ae3d27d4eb4full);
}

// The group of a mesh and texture, made when new: an open-addressed table keeps finding it
// constant time however many groups there are.
std::uint32_t groupIndex(MeshBatches& out, const MeshItem& item, std::uint32_t index) {
    std::vector<std::uint32_t>& table = out.groupTable;
    std::vector<MeshGroup>& groups = out.groups;
    // At least half the slots stay free, so the probe loops always reach an empty one. Sizes are
    // 64 and its doublings, as masking the hash needs a power of two. Growing refills the table
    // from the groups, since slots depend on its size.
    if (table.size() < 2 * (groups.size() + 1)) {
        table.assign(std::max<std::size_t>(64, table.size() * 2), 0);
        const std::size_t mask = table.size() - 1;
        for (std::uint32_t g = 0; g < groups.size(); ++g) {
            std::size_t h = groupHash(groups[g].mesh, groups[g].texture) & mask;
            while (table[h] != 0)
                h = (h + 1) & mask;
            table[h] = g + 1;
        }
    }
    const std::size_t mask = table.size() - 1;
    for (std::size_t h = groupHash(item.mesh, item.texture) & mask;; h = (h + 1) & mask) {
        // Slots store the group number plus one, which leaves 0 to mean empty.
        if (table[h] == 0) {
            groups.push_back({item.mesh, item.texture, 0, index, 0});
            table[h] = static_cast<std::uint32_t>(groups.size());
            return table[h] - 1;
        }
        const MeshGroup& g = groups[table[h] - 1];
        if (g.mesh == item.mesh && g.texture == item.texture)
            return table[h] - 1;
    }
}

// The opaque meshes by group, sorted by counting: each mesh's group, the groups in key order,
// then each instance straight into its place, so the cost follows the count of meshes.
void batchOpaque(const std::vector<MeshItem>& opaque, MeshBatches& out) {
    std::vector<MeshGroup>& groups = out.groups;
    std::vector<std::uint32_t>& groupOf = out.groupOf;
    groups.clear();
    // The table keeps its size but must be emptied along with the groups, or old slots would point
    // past the end of the new list.
    std::fill(out.groupTable.begin(), out.groupTable.end(), 0u);
    groupOf.resize(opaque.size());
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < opaque.size(); ++i) {
        const MeshItem& m = opaque[i];
        // Meshes of one kind often come together: most find their group without the table.
        if (groups.empty() || groups[last].mesh != m.mesh || groups[last].texture != m.texture)
            last = groupIndex(out, m, i);
        ++groups[last].count;
        groupOf[i] = last;
    }
    std::vector<std::uint32_t>& order = out.groupOrder;
    order.resize(groups.size());
    for (std::uint32_t g = 0; g < order.size(); ++g)
        order[g] = g;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return batchBefore(opaque[groups[a].firstItem], groups[a].firstItem,
                           opaque[groups[b].firstItem], groups[b].firstItem);
    });
    std::size_t start = out.instances.size();
    for (const std::uint32_t g : order) {
        MeshGroup& group = groups[g];
        // Each group starts where the previous one ends: counts of 2 and 3 give starts 0 and 2 and
        // a total of 5.
        group.start = static_cast<std::uint32_t>(start);
        out.batches.push_back(
            {opaque[group.firstItem].renderer, BlendMode::Opaque, start, group.count});
        start += group.count;
    }
    out.instances.resize(start);
    // `start` serves as the group's write position here and ends one past its last instance; the
    // batches already hold their own copy of the first place. Going in gathering order keeps that
    // order within a group.
    for (std::uint32_t i = 0; i < opaque.size(); ++i)
        out.instances[groups[groupOf[i]].start++] = opaque[i].instance;
}

} // namespace

void batchMeshes(const SceneItems& items, Vec3 eye, Vec3 forward, MeshBatches& out) {
    out.instances.clear();
    out.batches.clear();
    batchOpaque(items.opaque, out);
    // Batches before this count are opaque; the blended ones follow.
    out.opaqueBatches = out.batches.size();

    // Far to near, so alpha layers blend in order; ties keep the gathering order (a stable
    // sort without the buffer std::stable_sort would allocate every frame).
    const std::vector<MeshItem>& blended = items.blended;
    std::vector<MeshOrder>& order = out.order;
    order.clear();
    for (std::uint32_t i = 0; i < blended.size(); ++i)
        order.push_back({Vec3::dot(blended[i].position() - eye, forward), i});
    std::sort(order.begin(), order.end(), [](const MeshOrder& a, const MeshOrder& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    const auto additive = [&](const MeshOrder& o) {
        return blended[o.index].blend == BlendMode::Additive;
    };
    // Adding light gives the same sum in any order, so neighbouring additive meshes may be
    // regrouped by mesh and texture to share batches. A run ends at the first alpha mesh, which
    // must keep its depth: additive A, B, A between two alpha meshes becomes A, A, B and needs two
    // batches instead of three.
    for (auto run = order.begin(); run != order.end();) {
        run = std::find_if(run, order.end(), additive);
        const auto end = std::find_if_not(run, order.end(), additive);
        std::sort(run, end, [&](const MeshOrder& a, const MeshOrder& b) {
            return batchBefore(blended[a.index], a.index, blended[b.index], b.index);
        });
        run = end;
    }
    const MeshItem* last = nullptr;
    for (const MeshOrder& o : order) {
        const MeshItem& item = blended[o.index];
        // Only neighbours merge, so the drawing order is untouched. `last` starts as null, so the
        // first blended mesh opens its own batch and never adds to the last opaque one.
        if (last != nullptr && sameBatch(*last, item))
            ++out.batches.back().count;
        else
            out.batches.push_back({item.renderer, item.blend, out.instances.size(), 1});
        // Appended after the batch is made, because a new batch takes the instance count so far as
        // its start.
        out.instances.push_back(item.instance);
        last = &item;
    }
}

} // namespace eng
