#pragma once
#include <memory>

#include "platform/core/component.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace eng {

// Draws a mesh at its object's transform. The mesh may be shared; the material is this
// renderer's own, so changing its colour changes only this object.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, Material mat = {})
        : mesh(std::move(m))
        , material(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;
    Material material;
};

} // namespace eng
