#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/component.hpp"
#include "platform/core/control_tracker.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/input.hpp"
#include "platform/core/pointer_tracker.hpp"
#include "platform/core/random.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/system.hpp"
#include "platform/core/template.hpp"

namespace eng {

class PreferenceStore;
class World;

// Sees each frame's input between the main loop's poll and the step: a replay's recorder keeps
// it, a replay's player puts the recorded input (and step) in its place.
class InputFeed {
public:
    virtual ~InputFeed() = default;
    // Returns the step to take; `step` is the one the main loop chose.
    virtual double feed(World& world, double step) = 0;
};

// The live scene: owns every scene object, runs the frame loop and the lifecycle hooks.
//
// Lifecycle of a component:
//   awake     once, when its object is first active in the hierarchy. Objects built inside a
//             build scope (a scene load, an instantiate) are awoken together when the scope
//             ends, in creation order, so values set by the builder are in place.
//   onEnable  right after awake, and each time the component or its object becomes active.
//   start     once, before the component's first frame (at the next start point of a frame).
//   onDisable when the component or its object becomes inactive, and before onDestroy.
//   onDestroy at the end of the frame in which destroy was asked for (only if it was awoken).
//
// One frame (step):
//   1. clocks advance (game time by delta x time scale); systems' beginFrame (audio clock)
//   2. pending starts
//   3. zero or more fixed steps of fixedDeltaTime game seconds: fixedUpdate, then the systems'
//      fixedStep (bodies move, trigger enter/exit). None while the time scale is 0.
//   4. pending starts again (for objects made during the fixed steps), then update
//   5. waiting routines that are due (next frame, game or real seconds, conditions), timed
//      invocations that are due, delayed destructions that are due
//   6. lateUpdate
//   7. systems' render
//   8. routines waiting for the end of the frame
//   9. destructions asked for in this frame take effect (onDisable, onDestroy), children too
//  10. systems' endFrame (a requested scene change happens here)
class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    GameObject& instantiate(const Template& t, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    GameObject& instantiate(const Template& t, Transform* parent = nullptr);
    void destroy(GameObject& object, double delay = 0.0);
    void destroy(Component& component, double delay = 0.0);
    void dontDestroyOnLoad(GameObject& object);
    bool isPersistent(const GameObject& object) const;
    // Destroys every object that does not survive scene loads, now (scene loading uses it).
    void destroySceneObjects();

    // Active objects only. A name with slashes is a path; a leading slash starts at a root.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Looks at the components in place: a spawn that looks up its level's managers makes no
    // list.
    template <class T> T* findObjectOfType() const {
        for (const auto& o : objects_)
            if (o && !o->destroyPending() && o->activeInHierarchy())
                for (const auto& owned : o->components())
                    if (T* c = dynamic_cast<T*>(owned.get()); c != nullptr && c->enabled())
                        return c;
        return nullptr;
    }
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o && !o->destroyPending() && o->activeInHierarchy())
                for (const auto& owned : o->components())
                    if (T* c = dynamic_cast<T*>(owned.get()); c != nullptr && c->enabled())
                        out.push_back(c);
        return out;
    }
    std::size_t liveObjectCount() const;
    std::vector<GameObject*> rootObjects() const;

    // While a scope lives, new components wait; when the outermost one ends they are awoken
    // in creation order.
    class BuildScope {
    public:
        explicit BuildScope(World& w)
            : world_(w) {
            ++world_.buildDepth_;
        }
        ~BuildScope() { world_.endBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world_;
    };

    // --- services
    Clock& time() { return clock_; }
    const Clock& time() const { return clock_; }
    void setTimeScale(float scale) { clock_.timeScale = scale < 0 ? 0 : scale; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    // Where pointer events go (a backend's fingers and mouse, the autoplay bot's finger). Each
    // backend's main loop fills input() from it before a step; step itself does not, so a test
    // can set input() by hand.
    PointerTracker& pointers() { return pointers_; }
    // Where key and pad events go; filled into input() after the pointers, as they are.
    ControlTracker& controls() { return controls_; }
    // Every main loop's input poll before a step: both trackers into input(), then the feed's
    // look. Returns the step to take.
    double pollInput(double step) {
        pointers_.fill(input_);
        controls_.fill(input_);
        return feed_ != nullptr ? feed_->feed(*this, step) : step;
    }
    // Not owned; it must outlive the main loop (nullptr for none).
    void setInputFeed(InputFeed* feed) { feed_ = feed; }
    TemplateLibrary& templates() { return templates_; }
    PreferenceStore& store();
    void setStore(std::unique_ptr<PreferenceStore> store);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    template <class T> T& system() {
        for (auto& [type, s] : systems_)
            if (type == std::type_index(typeid(T)))
                return static_cast<T&>(*s);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        systems_.emplace_back(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T> T* findSystem() {
        for (auto& [type, s] : systems_)
            if (type == std::type_index(typeid(T)))
                return static_cast<T*>(s.get());
        return nullptr;
    }

    // --- the frame loop
    void step(double realDeltaSeconds);

private:
    friend class Component;
    friend class GameObject;
    friend void detail::suspendOn(detail::RoutineTask&, coro::coroutine_handle<>, detail::Wait,
                                  double);

    struct Task {
        ENG_RECYCLED_STORAGE
        detail::RoutineTask state;
        Routine root;
        Ref<Component> owner;
        RoutineId id = 0;
        bool running = false;
        bool cancelled = false;
    };
    struct Invocation {
        Ref<Component> target;
        const std::string* method; // interned: a repeating invoke stores no string of its own
        double due = 0.0;
        double interval = -1.0; // below 0: once
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due = 0.0;
    };

    void attach(GameObject& owner, std::unique_ptr<Component> c);
    void endBuild();
    void bring(Component& c); // first activation of a born component
    void refreshActive(GameObject& o);
    void setHierarchyActive(GameObject& o, bool parentActive);
    void componentActivated(Component& c);
    void componentDeactivated(Component& c);
    void queueDestroy(GameObject& o);
    void queueDestroy(Component& c);
    void processDestroys();
    void destroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& components);
    void eraseObjects(const std::vector<GameObject*>& doomed);
    void processStarts();
    // The started components whose hook of one kind runs each frame, in start order. One that
    // leaves (destroyed, or found not to override the hook) leaves a hole, so the list is never
    // walked for it; the holes are closed at the end of a frame once they are a quarter of it.
    struct HookList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    static constexpr int kHookLists = 3;
    static int listOf(std::uint8_t hook) { return hook >> 1; } // 1, 2, 4 to 0, 1, 2
    void dispatch(std::uint8_t hook);
    void leaveLists(Component& c);
    void compactLists();

    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(Component& owner, RoutineId id);
    void stopRoutines(Component& owner);
    void resumeRoutines(bool endOfFrame);
    void finishTask(Task& t);
    void runInvocations();
    void runDelayedDestroys();
    void addInvocation(Component& c, std::string_view method, double delay, double interval);
    void cancelInvocations(Component& c, std::string_view method, bool all);
    bool hasInvocation(const Component& c, std::string_view method, bool any) const;

    Clock clock_;
    Random random_;
    Input input_;
    PointerTracker pointers_;
    ControlTracker controls_;
    InputFeed* feed_ = nullptr;
    TemplateLibrary templates_;
    std::unique_ptr<PreferenceStore> store_;
    std::vector<std::pair<std::type_index, std::unique_ptr<System>>> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_; // creation order
    std::vector<std::uint64_t> creationOrder_;         // their creation indices, side by side
    std::vector<Component*> unborn_;
    std::vector<std::vector<Component*>> spareBatches_; // emptied batches, kept for storage
    std::vector<Ref<Component>> startQueue_;
    HookList hookLists_[kHookLists];
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<Invocation> invocations_;
    // Scratch of the destruction and delayed-destruction passes, kept for their storage; a
    // destruction inside another one (a scene cleared by an onDestroy) uses lists of its own.
    std::vector<GameObject*> destroyObjects_, doomedScratch_, stackScratch_;
    std::vector<Component*> destroyComponents_;
    std::vector<DelayedDestroy> dueScratch_;
    std::vector<std::size_t> doomedAt_;
    int destroyDepth_ = 0;
    RoutineId nextRoutineId_ = 1;
    std::uint64_t nextCreationIndex_ = 0;
    double fixedAccumulator_ = 0.0;
    int buildDepth_ = 0;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
};

} // namespace eng
