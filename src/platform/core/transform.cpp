/*
 * World values are worked out on demand: a getter combines the local fields with those of the
 * parents above, and a setter turns a world value into a local one. Down the chain a point is
 * scaled, then rotated, then moved; scales multiply axis by axis. setParent and detachChild keep
 * parent_ and the parents' child lists in step, and the pointers in both directions own nothing.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace eng {

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this)
        return;
    // Read before the parent changes, since these getters go through parent_.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    if (parent_ != nullptr)
        parent_->detachChild(this);
    parent_ = parent;
    if (parent_ != nullptr)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        // The local scale is the world scale divided by the new parent's: 3 under a parent of 2
        // becomes 1.5. An axis the parent scales to 0 keeps the world value instead of dividing by
        // zero.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                      ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    owner_->parentChanged();
}

void Transform::detachChild(Transform* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at != nullptr) {
        // "A/B" takes part "A" and leaves "B", then takes "B" and leaves nothing. An empty path
        // gives this transform itself. The first child of a matching name is followed without
        // turning back.
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        at = next;
    }
    return const_cast<Transform*>(at);
}

Transform::Pose Transform::pose() const {
    if (parent_ == nullptr)
        return {localPosition, localRotation, localScale};
    const Pose p = parent_->pose();
    // A parent at x 10 with scale 2 and no rotation puts a child at local x 1 at 10 + 2 * 1 = 12.
    return {p.position + p.rotation * Vec3::scale(p.scale, localPosition),
            p.rotation * localRotation, Vec3::scale(p.scale, localScale)};
}

Vec3 Transform::position() const {
    if (parent_ == nullptr)
        return localPosition;
    const Pose p = parent_->pose();
    return p.position + p.rotation * Vec3::scale(p.scale, localPosition);
}

void Transform::setPosition(Vec3 world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::setRotation(Quat world) {
    localRotation = parent_ ? parent_->rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale) : localScale;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    const Pose p = pose();
    return p.position + p.rotation * Vec3::scale(p.scale, local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse order: world x 12 under a parent at 10 with scale 2 gives
    // 2, then 1. An axis of scale 0 is left undivided.
    Vec3 d = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y, s.z != 0 ? d.z / s.z : d.z};
}

} // namespace eng
