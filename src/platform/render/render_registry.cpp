/*
 * Signs meshes, lights and lines into the registry of the world they belong to as they are
 * enabled, through one accessor, so the renderer finds them in the same place.
 */
#include "platform/render/render_registry.hpp"

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace eng {

RenderRegistry& renderRegistry(World& world) {
    return world.system<RenderRegistry>();
}

void MeshRenderer::onEnable() {
    renderRegistry(world()).meshes.add(*this);
}

void Light::onEnable() {
    renderRegistry(world()).lights.add(*this);
}

void LineRenderer::onEnable() {
    renderRegistry(world()).lines.add(*this);
}

} // namespace eng
