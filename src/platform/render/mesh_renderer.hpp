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

    // Signs in with the world's render registry; an override must call it.
    void onEnable() override;

private:
    template <class> friend class Registry;
    bool listed_ = false;
};

} // namespace eng
