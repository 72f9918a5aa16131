#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/recycler.hpp"

namespace eng {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
class Transform {
public:
    explicit Transform(GameObject& owner)
        : owner_(&owner) {}

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::one();

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    // Keeps the world position and rotation unless told otherwise.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return children_.size(); }
    // `i` must be below childCount().
    Transform& child(std::size_t i) const { return *children_[i]; }
    using ChildList = std::vector<Transform*, Recycling<Transform*>>;
    // A reference to the live list: code that runs hooks while visiting children must copy it
    // first, since reparenting changes it.
    const ChildList& children() const { return children_; }
    // A descendant by relative path "A/B", active or not.
    Transform* find(std::string_view path) const;

    // The world position, rotation and scale together, in one walk up the parents.
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    Pose pose() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Multiplies on the right, so the turn is about the object's own axes, while translate moves
    // along world axes.
    void rotate(Vec3 eulerDegrees) {
        localRotation = localRotation * Quat::euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

private:
    friend class World;
    void detachChild(Transform* c);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    ChildList children_;
};

} // namespace eng
