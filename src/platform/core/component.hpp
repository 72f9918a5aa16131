#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/recycler.hpp"
#include "platform/core/routine.hpp"

namespace eng {

class Collider;
class World;

using RoutineId = std::uint64_t;

// A behaviour on a scene object. The world calls its hooks in the order written down at
// World::step; override the ones the behaviour needs.
class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component();
    // Storage reused from components destroyed before (see recycler.hpp).
    ENG_RECYCLED_STORAGE

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
    // True once destroy has been asked for it (it takes effect at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    template <class T> T* getComponent() const { return owner_->getComponent<T>(); }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        return owner_->getComponentInChildren<T>(includeInactive);
    }

    // Runs the routine up to its first wait. It stops when this object is destroyed or
    // deactivated; an inactive object starts nothing (with a warning).
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls the method named `method` (see callMethod) after `delay` seconds of game time,
    // then every `interval` seconds when repeating. Invocations go on while the object is
    // inactive and end when it is destroyed.
    void invoke(std::string_view method, double delay);
    void invokeRepeating(std::string_view method, double delay, double interval);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;

    // The methods that can be invoked by name (timed invocations, interface bindings).
    // Returns false for a name the behaviour does not know.
    virtual bool callMethod(std::string_view name);
    // The class name, for messages.
    std::string typeName() const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate();
    virtual void update();
    virtual void lateUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Physics notifications; `other` is the collider met.
    virtual void onTriggerEnter(Collider& other);
    virtual void onTriggerExit(Collider& other);
    virtual void onCollisionEnter(Collider& other);

protected:
    // What this component's per-frame hooks read, for the frame loop to fetch a few components
    // ahead: the first `bytes` of itself (its first cache line unless told), and data outside
    // it (a particle buffer, say).
    void setHotSize(std::size_t bytes) { hotSize_ = clampedBytes(bytes); }
    void setHotData(const void* data, std::size_t bytes) {
        hotData_ = data;
        hotDataSize_ = clampedBytes(bytes);
    }

private:
    friend class World;
    friend class GameObject;

    enum Hook : std::uint8_t { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4 };
    // Fetched ahead is at most this much of each: past it the processor's own prefetcher has
    // caught on.
    static std::uint16_t clampedBytes(std::size_t bytes) {
        return static_cast<std::uint16_t>(bytes < 1024 ? bytes : 1024);
    }

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool born_ = false; // the world may call hooks (its build scope has ended)
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false; // destruction under way; skipped by every dispatch
    bool destroyPending_ = false;
    std::uint8_t missingHooks_ = 0; // per-frame hooks found not overridden
    std::uint16_t hotSize_ = 64;
    std::uint16_t hotDataSize_ = 0;
    std::uint32_t routineCount_ = 0;
    std::uint32_t invokeCount_ = 0;
    std::uint32_t listAt_[3] = {0, 0, 0}; // place in the world's hook lists, once started
    const void* hotData_ = nullptr;
};

} // namespace eng
