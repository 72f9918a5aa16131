#pragma once
#include <string_view>

#include "content/collision_layers.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"

// What the bots see, read from the physics layers rather than a walk of the scene: everything
// that flies has a collider, in the layer of its kind.
namespace bot_sight {

// Calls `visit(GameObject&)` once for each live object tagged `tag` whose colliders are in
// `layer` (the tagged object itself, when its colliders sit on its children).
template <class F>
void forEachTagged(eng::World& world, content::Layer layer, std::string_view tag, F&& visit) {
    const eng::GameObject* last = nullptr;
    world.system<eng::PhysicsWorld>().forEachInLayer(
        static_cast<int>(layer), [&](eng::Collider& collider) {
            eng::GameObject* owner = &collider.gameObject();
            while (owner != nullptr && !owner->compareTag(tag)) {
                eng::Transform* parent = owner->transform().parent();
                owner = parent != nullptr ? &parent->gameObject() : nullptr;
            }
            // An object's colliders sign in one after another: it is seen once.
            if (owner == nullptr || owner == last || owner->destroyPending() ||
                !owner->activeInHierarchy())
                return;
            last = owner;
            visit(*owner);
        });
}

} // namespace bot_sight
