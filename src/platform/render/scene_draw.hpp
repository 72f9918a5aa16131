#pragma once
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mat4.hpp"

namespace eng {

class Camera;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Transform;
class World;

// The world matrix of a transform, parents' scales and rotations included.
Mat4 worldMatrix(const Transform& t);

struct MeshItem {
    const MeshRenderer* renderer;
    Mat4 model;
};

struct LightItem {
    bool directional = true;
    Vec3 direction; // directional: the way the light travels
    Vec3 position;  // point
    Color color;    // times intensity
    float range = 10.0f;
};

// What a frame draws, gathered once for every camera.
struct SceneItems {
    std::vector<Camera*> cameras; // in drawing order
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> blended; // alpha and additive materials, drawn after the opaque ones
    std::vector<LightItem> lights;
    std::vector<ParticleSystem*> particles;
    std::vector<LineRenderer*> lines;
};
// From the world's render registry: no walk of the scene.
SceneItems gatherScene(World& world);
// The same into `out`, which keeps its storage from frame to frame.
void gatherScene(World& world, SceneItems& out);

// Light added to a scene with no lights of its own: soft light from above and behind.
LightItem defaultLight();

// Corners of the glowing effects, three per triangle. `uv` runs from -1 to 1 across a dot
// (both axes) or across a ribbon (y only), so the shader can fade their edges.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};
// Particles as camera-facing squares, lines as camera-facing ribbons.
void buildEffects(const SceneItems& items, const Camera& camera, std::vector<EffectVertex>& out);

} // namespace eng
