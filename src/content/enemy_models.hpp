#pragma once
#include <memory>
#include <string_view>

#include "platform/core/handle.hpp"

namespace eng {
class GameObject;
class Mesh;
class MeshRenderer;
class World;
} // namespace eng

namespace content {

// The low-poly model of an enemy kind ("fighter", "saucer", "mine"); made once and shared by
// every copy. An unknown kind gets the fighter.
std::shared_ptr<eng::Mesh> enemyModel(std::string_view kind);

// Puts the model on a child "Model" of `enemy`, with a material of the copy's own so that one
// enemy's hit flash leaves the others alone.
eng::Ref<eng::MeshRenderer> addEnemyModel(eng::World& world, eng::GameObject& enemy,
                                          std::shared_ptr<eng::Mesh> mesh);

} // namespace content
