#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/recycler.hpp"
#include "platform/core/transform.hpp"

namespace eng {

class Component;
class World;

// A named, tagged scene object. The world owns it; hold a Ref<GameObject> to keep track of it.
class GameObject : public Tracked {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    // Storage reused from objects destroyed before (see recycler.hpp).
    ENG_RECYCLED_STORAGE
    using ComponentList =
        std::vector<std::unique_ptr<Component>, Recycling<std::unique_ptr<Component>>>;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // Rises with each object the world makes: creation order without a walk of the scene.
    std::uint64_t creationIndex() const { return creationIndex_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // True once destroy has been asked for (it takes effect at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        visit(includeInactive, [&](GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        visit(includeInactive, [&](GameObject& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* getComponentInParent() {
        for (Transform* t = &transform_; t != nullptr; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>())
                return c;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void parentChanged();
    // Calls f on this object and its descendants until f returns false.
    template <class F> bool visit(bool includeInactive, F&& f) {
        if (!includeInactive && !activeInHierarchy_)
            return true;
        if (!f(*this))
            return false;
        for (Transform* c : transform_.children())
            if (!c->gameObject().visit(includeInactive, f))
                return false;
        return true;
    }

    // What every frame reads comes first, in the object's first two cache lines: the flags,
    // the transform and the components; the names, read by look-ups, after them.
    World* world_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    bool doomed_ = false; // in the batch being destroyed now
    Transform transform_;
    ComponentList components_;
    std::uint64_t creationIndex_;
    std::string name_;
    std::string tag_ = "Untagged";
};

} // namespace eng
