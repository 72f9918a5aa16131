#include "content/enemy_models.hpp"

#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"

namespace content {

std::shared_ptr<eng::Mesh> enemyModel(std::string_view kind) {
    if (kind == "saucer")
        return std::make_shared<eng::Mesh>(eng::shapes::enemySaucer());
    if (kind == "mine")
        return std::make_shared<eng::Mesh>(eng::shapes::enemyMine());
    return std::make_shared<eng::Mesh>(eng::shapes::enemyFighter());
}

eng::Ref<eng::MeshRenderer> addEnemyModel(eng::World& world, eng::GameObject& enemy,
                                          std::shared_ptr<eng::Mesh> mesh) {
    eng::GameObject& model = world.createObject("Model", &enemy.transform());
    return &model.addComponent<eng::MeshRenderer>(std::move(mesh));
}

} // namespace content
