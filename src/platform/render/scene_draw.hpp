#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mat4.hpp"
#include "platform/render/material.hpp"

namespace eng {

class Camera;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Transform;
class World;

// The world matrix of a transform, parents' scales and rotations included.
Mat4 worldMatrix(const Transform& t);

// A mesh's place and material for an instanced draw: the model matrix's top three rows, the
// colour, the emission with the crease width in w, the crease colour and the texture's offset
// and scale.
struct MeshInstance {
    Vec4 row[3];
    Color color;
    Vec4 emission;
    Vec4 edge;
    Vec4 texTransform;
};

// A mesh in play with all its draw needs, read from its renderer and object when gathered, so
// that batching reads this list alone and not the objects again.
struct MeshItem {
    const MeshRenderer* renderer;
    std::uint64_t mesh;    // its mesh's id
    std::uint32_t texture; // its texture's place in SceneItems::textures, 0 for none
    BlendMode blend;
    MeshInstance instance;
    Vec3 position() const { return {instance.row[0].w, instance.row[1].w, instance.row[2].w}; }
};

struct LightItem {
    bool directional = true;
    Vec3 direction; // directional: the way the light travels
    Vec3 position;  // point
    Color color;    // times intensity
    float range = 10.0f;
};

// One particle as the GPU reads it, a tenth of the six corners it once took: the vertex shader
// makes the camera-facing square. Colour and size are already taken along the particle's
// life, so every system's particles share one draw.
struct ParticleInstance {
    Vec3 position; // world space
    // The light it adds, rgb times alpha, as half floats: bright effects go past 1.
    std::uint16_t light[3];
    std::uint16_t size; // half float: the square's edge
};

// What a frame draws, gathered once for every camera.
struct SceneItems {
    std::vector<Camera*> cameras; // in drawing order
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> blended; // alpha and additive materials, drawn after the opaque ones
    // The texture names met so far, in name order from the empty one, which MeshItem::texture
    // counts in; kept from frame to frame, so a steady frame adds none.
    std::vector<std::string> textures{std::string()};
    std::vector<LightItem> lights;
    std::vector<ParticleSystem*> particles; // those with particles alive
    // Their particles' records, made as each system is gathered: a crowd of small effects is
    // read from memory once a frame, not once to find and again to draw.
    std::vector<ParticleInstance> particleRecords;
    std::vector<LineRenderer*> lines;
};
// From the world's render registry: no walk of the scene.
SceneItems gatherScene(World& world);
// The same into `out`, which keeps its storage from frame to frame.
void gatherScene(World& world, SceneItems& out);

// Light added to a scene with no lights of its own: soft light from above and behind.
LightItem defaultLight();

// Corners of the ribbons, three per triangle. `uv.y` runs from -1 to 1 across a ribbon, so
// the shader can fade its edges.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};
// Lines as camera-facing ribbons.
void buildRibbons(const SceneItems& items, const Camera& camera, std::vector<EffectVertex>& out);

// IEEE half floats, as GL_HALF_FLOAT attributes read them; rounds to nearest.
std::uint16_t toHalf(float value);
float fromHalf(std::uint16_t half);

// Instances drawn with one call: one mesh, one texture, one blend mode.
struct MeshBatch {
    const MeshRenderer* renderer; // the first one: its mesh and texture stand for the batch
    BlendMode blend;
    std::size_t first, count; // a range of MeshBatches::instances
};
// A blended mesh's place in the drawing order.
struct MeshOrder {
    float depth;         // along the view
    std::uint32_t index; // in SceneItems::blended
};
// The opaque meshes of one mesh and texture: how many, the first of them in gathering order
// and where their instances start.
struct MeshGroup {
    std::uint64_t mesh;
    std::uint32_t texture;
    std::uint32_t count, firstItem, start;
};
struct MeshBatches {
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> batches; // the opaque ones first, then the blended far to near
    std::size_t opaqueBatches = 0;
    // Working storage, kept from frame to frame so a steady frame allocates nothing.
    std::vector<MeshOrder> order;
    std::vector<MeshGroup> groups;
    std::vector<std::uint32_t> groupOf;    // each opaque mesh's group
    std::vector<std::uint32_t> groupTable; // a hash table of the groups (index + 1, 0 empty)
    std::vector<std::uint32_t> groupOrder; // the groups in key order
};
// Groups the frame's meshes for a camera at `eye` looking along `forward`. Opaque meshes go by
// mesh and texture (batches in mesh id and texture name order, each in gathering order), in
// time that grows as their number does; blended ones keep their far-to-near order, except that
// a run of additive ones between alpha ones is grouped too, since adding light does not care
// about order.
void batchMeshes(const SceneItems& items, Vec3 eye, Vec3 forward, MeshBatches& out);

} // namespace eng
