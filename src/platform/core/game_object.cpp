/*
 * Hands activation changes, re-parenting and new components to the owning World, so the object
 * itself only stores its own flag.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/component.hpp"
#include "platform/core/world.hpp"

namespace eng {

GameObject::GameObject(World& world, std::string name)
    : world_(&world)
    , transform_(*this)
    , creationIndex_(world.nextCreationIndex_++)
    , name_(std::move(name)) {}

// Defined here because destroying the component list needs the complete Component type.
GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    world_->refreshActive(*this);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    world_->attach(*this, std::move(c));
}

void GameObject::parentChanged() {
    world_->refreshActive(*this);
}

} // namespace eng
