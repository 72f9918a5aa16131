#pragma once
#include "platform/core/registry.hpp"
#include "platform/core/system.hpp"

namespace eng {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class World;

// What the renderer draws, signed in by each component when it is enabled, so a frame's
// picture is gathered without a walk of the scene.
class RenderRegistry : public System {
public:
    Registry<MeshRenderer> meshes;
    Registry<Light> lights;
    Registry<ParticleSystem> particles;
    Registry<LineRenderer> lines;
    Registry<Camera> cameras;
};

// The world's render registry, made on first use.
RenderRegistry& renderRegistry(World& world);

} // namespace eng
