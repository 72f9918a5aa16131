/*
 * Turns an enemy's model name into a mesh and hangs a mesh on an enemy as a child object with its
 * own renderer. Each enemyModel call builds a new mesh, so sharing rests with the caller: keep the
 * returned pointer and pass it to addEnemyModel for each copy.
 */
#include "content/enemy_models.hpp"

#include "content/models/enemy_meshes.hpp"

#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace content {

std::shared_ptr<eng::Mesh> enemyModel(std::string_view kind) {
    if (kind == "saucer")
        return std::make_shared<eng::Mesh>(models::enemySaucer());
    if (kind == "mine")
        return std::make_shared<eng::Mesh>(models::enemyMine());
    return std::make_shared<eng::Mesh>(models::enemyFighter());
}

eng::Ref<eng::MeshRenderer> addEnemyModel(eng::World& world, eng::GameObject& enemy,
                                          std::shared_ptr<eng::Mesh> mesh) {
    eng::GameObject& model = world.createObject("Model", &enemy.transform());
    eng::Material look;
    // Every hostile's creases glow the same hot red, whatever its colours.
    look.edgeColor = {0.85f, 0.28f, 0.2f, 1};
    return &model.addComponent<eng::MeshRenderer>(std::move(mesh), look);
}

} // namespace content
