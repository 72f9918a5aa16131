/*
 * Owns the scene's objects, and through them their components, and drives both from step(). A
 * frame starts new components, runs the fixed steps, then updates, routines, invocations and late
 * updates, renders, and last frees what was destroyed. destroy() only marks and queues, so an
 * object destroyed in a hook stays in memory until processDestroys. Hooks can call back into the
 * world while its lists are being walked, so the walks go by index up to a length taken
 * beforehand, entries are cancelled or nulled in place, and the lists are closed up afterwards.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/prefetch.hpp"
#include "platform/store/memory_store.hpp"

namespace eng {
namespace {
// One copy of each invoked method name for the life of the program: names are few and come
// from code, and an invocation that repeats every shot then copies no string.
const std::string& intern(std::string_view name) {
    // Set nodes stay where they are as the set grows, so invocations can keep pointers to these
    // strings. The transparent comparison looks a view up without building a string.
    static std::set<std::string, std::less<>> names;
    auto it = names.find(name);
    if (it == names.end())
        it = names.emplace(name).first;
    return *it;
}

// A frame's game time is capped already (maximumDeltaTime), so it runs every fixed step that
// time calls for: 17 for a stalled frame at 1x, 9 per frame at 10x. Dropping steps would
// leave fixed time behind game time for good. This only guards against absurd settings.
constexpr int kMaxFixedStepsPerFrame = 1000;
// Game time is a running sum of frame steps and lands a hair off round values (30 frames of
// 1/60 s make 0.49999999999999994 s). Whatever is due within this much is due now, or a half
// second wait would end a frame late.
constexpr double kDueSlack = 1e-6;
// Repeating invocations catch up at most this many calls in one frame.
constexpr int kMaxInvocationsPerFrame = 64;

// The first active descendant of `at` along the relative path "B/C". Every child of a matching
// name is tried in turn, so an inactive (or dead-end) first namesake does not hide a later one.
GameObject* findActiveBelow(const Transform& at, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* child : at.children()) {
        GameObject& o = child->gameObject();
        if (o.destroyPending() || !o.activeInHierarchy() || o.name() != part)
            continue;
        if (rest.empty())
            return &o;
        if (GameObject* found = findActiveBelow(*child, rest))
            return found;
    }
    return nullptr;
}
} // namespace

World::World(std::uint64_t seed)
    : random_(seed) {}

World::~World() {
    std::vector<GameObject*> all;
    for (auto& o : objects_)
        if (o)
            all.push_back(o.get());
    std::vector<Component*> none;
    // The hooks run here, while routines, systems and the other objects still exist; the lists are
    // emptied only afterwards, systems last.
    destroyNow(all, none);
    tasks_.clear();
    objects_.clear();
    creationOrder_.clear();
    systems_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    // Runs parallel to objects_: the same place in both lists belongs to the same object.
    // eraseObjects relies on this and on the rising order of the indices.
    creationOrder_.push_back(o.creationIndex_);
    if (parent != nullptr)
        o.transform().setParent(parent, false);
    return o;
}

GameObject& World::instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    // While the scope is open, attach only collects components. The root is placed before the
    // scope closes, so awake already sees its final parent and position.
    BuildScope scope(*this);
    GameObject& root = t.build(*this);
    if (parent != nullptr)
        root.transform().setParent(parent, false);
    // Position and rotation are world values, so they are set after the parent is known and
    // converted to local ones. The template's scale stays local to the parent.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    return root;
}

GameObject& World::instantiate(const Template& t, Transform* parent) {
    BuildScope scope(*this);
    GameObject& root = t.build(*this);
    // The pose the builder gave the root is kept as it is and now counts relative to the parent.
    if (parent != nullptr)
        root.transform().setParent(parent, false);
    return root;
}

void World::attach(GameObject& owner, std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = &owner;
    owner.components_.push_back(std::move(c));
    // Inside a build no hook runs yet: awake may look for components and children that the builder
    // has still to add.
    if (buildDepth_ > 0) {
        unborn_.push_back(&ref);
        return;
    }
    ref.born_ = true;
    // On an inactive object the component waits, and setHierarchyActive wakes it when the object
    // is first activated.
    if (owner.activeInHierarchy())
        bring(ref);
}

void World::endBuild() {
    // Templates may build others inside their own builder; only the outermost scope wakes the
    // batch.
    if (--buildDepth_ > 0)
        return;
    // The batch's list comes from the spares (awake may build more, ending scopes of its own),
    // and goes back to them with its storage.
    std::vector<Component*> batch;
    if (!spareBatches_.empty()) {
        batch.swap(spareBatches_.back());
        spareBatches_.pop_back();
    }
    // unborn_ is left empty before any hook runs, so an awake that instantiates something collects
    // a batch of its own and does not disturb this one.
    batch.swap(unborn_);
    // The whole batch is born before the first awake, so an awake that activates another object of
    // the tree can bring up the components there.
    for (Component* c : batch)
        c->born_ = true;
    // Checked one by one, as an earlier awake may have brought this component up already or
    // switched its object off.
    for (Component* c : batch)
        if (!c->removed_ && !c->awoken_ && c->owner_->activeInHierarchy())
            bring(*c);
    batch.clear();
    spareBatches_.push_back(std::move(batch));
}

void World::bring(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so an awake that reactivates its own object does not run a second
        // time. The test below reads the state afresh, because awake may disable the component or
        // deactivate the object.
        c.awoken_ = true;
        c.awake();
    }
    if (!c.removed_ && c.enabled_ && c.owner_->activeInHierarchy())
        componentActivated(c);
}

void World::componentActivated(Component& c) {
    c.onEnable();
    // onEnable runs at each activation, start once in a lifetime. The queued flag keeps a
    // component that is switched off and on before the next round of starts from being queued
    // twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

void World::componentDeactivated(Component& c) {
    c.onDisable();
}

void World::refreshActive(GameObject& o) {
    Transform* parent = o.transform().parent();
    // An object without a parent counts as standing under an active one.
    setHierarchyActive(o, parent == nullptr || parent->gameObject().activeInHierarchy());
}

void World::setHierarchyActive(GameObject& o, bool parentActive) {
    const bool now = o.activeSelf_ && parentActive;
    // Nothing changed here, so nothing changes below either. A child switched off by itself, for
    // example, stays off when its parent comes on, and its subtree is not visited.
    if (now == o.activeInHierarchy_)
        return;
    // Set before the hooks, which then read the new state when they ask whether the object is
    // active.
    o.activeInHierarchy_ = now;
    // Components added by these hooks were brought up by addComponent already; going on to
    // them here would enable them twice.
    const std::size_t count = o.components_.size();
    // The second bound covers hooks that shorten the component list.
    for (std::size_t i = 0; i < count && i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Components of a build still under way are left to endBuild.
        if (!c.born_ || c.removed_)
            continue;
        if (now) {
            if (!c.awoken_)
                bring(c);
            else if (c.enabled_)
                componentActivated(c);
        } else {
            if (c.awoken_ && c.enabled_)
                componentDeactivated(c);
            // Routines stop even when the component itself is disabled, and reactivating does not
            // bring them back. Invocations are not cancelled here and go on while the object is
            // inactive.
            stopRoutines(c);
        }
        if (o.activeInHierarchy_ != now)
            return; // a hook flipped it back; that call has brought the tree up to date
    }
    // A copy: the hooks below may add or remove children.
    const Transform::ChildList children = o.transform().children();
    for (Transform* child : children)
        setHierarchyActive(child->gameObject(), now);
}

void World::dontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root, since isPersistent and destroySceneObjects read it only there. If
    // that root is later put under another object, the new root's mark decides.
    object.transform().root().gameObject().persistent_ = true;
}

bool World::isPersistent(const GameObject& object) const {
    const Transform* t = &object.transform();
    while (t->parent() != nullptr)
        t = t->parent();
    return t->gameObject().persistent_;
}

void World::destroy(GameObject& object, double delay) {
    if (delay > 0) {
        // The delay runs in game time and so stands still at time scale 0. The reference lets
        // runDelayedDestroys notice a target that went earlier by another way.
        delayedDestroys_.push_back({Ref<GameObject>(object), {}, clock_.time + delay});
        return;
    }
    queueDestroy(object);
}

void World::destroy(Component& component, double delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({{}, Ref<Component>(component), clock_.time + delay});
        return;
    }
    queueDestroy(component);
}

void World::queueDestroy(GameObject& o) {
    if (o.destroyPending_)
        return;
    // From here on find and the tag searches pass the object over, though it stays in memory until
    // processDestroys. The flag also keeps a second destroy from queuing it again.
    o.destroyPending_ = true;
    destroyQueue_.emplace_back(o);
}

void World::queueDestroy(Component& c) {
    if (c.destroyPending_)
        return;
    c.destroyPending_ = true;
    componentDestroyQueue_.emplace_back(c);
}

void World::destroySceneObjects() {
    std::vector<GameObject*> doomed;
    // Roots are enough, as destroyNow takes whole subtrees. This happens at once, without waiting
    // for the end of the frame.
    for (GameObject* root : rootObjects())
        if (!root->persistent_)
            doomed.push_back(root);
    std::vector<Component*> none;
    destroyNow(doomed, none);
}

void World::processDestroys() {
    // onDestroy hooks may queue further destroys; those are handled in another round of the same
    // call.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> ownObjects;
        std::vector<Component*> ownComponents;
        // The member lists save allocations but serve one call at a time. A call from a hook
        // inside destroyNow uses lists of its own, because the outer one is still reading the
        // members.
        const bool outermost = destroyDepth_ == 0;
        std::vector<GameObject*>& objects = outermost ? destroyObjects_ : ownObjects;
        std::vector<Component*>& components = outermost ? destroyComponents_ : ownComponents;
        objects.clear();
        components.clear();
        for (auto& r : destroyQueue_)
            if (GameObject* o = r.get())
                objects.push_back(o);
        for (auto& r : componentDestroyQueue_)
            if (Component* c = r.get())
                components.push_back(c);
        // Emptied before the hooks run, or requests the hooks make would be cleared unhandled.
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        destroyNow(objects, components);
    }
}

void World::destroyNow(std::vector<GameObject*>& objects, std::vector<Component*>& components) {
    // Whole subtrees go, parents before children, each object once.
    std::vector<GameObject*> ownDoomed, ownStack;
    const bool outermost = destroyDepth_++ == 0;
    std::vector<GameObject*>& doomed = outermost ? doomedScratch_ : ownDoomed;
    std::vector<GameObject*>& stack = outermost ? stackScratch_ : ownStack;
    doomed.clear();
    // Pushed in reverse so that they pop in the given order. For A with children A1 and A2,
    // followed by B, the doomed list becomes A, A1, A2, B.
    stack.assign(objects.rbegin(), objects.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Reached already, as when an object and its parent were both queued.
        if (o->doomed_)
            continue;
        o->doomed_ = true;
        o->destroyPending_ = true;
        doomed.push_back(o);
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }

    auto retire = [this](Component& c, bool active) {
        if (c.removed_)
            return;
        // Set before the hooks, so a component listed both by itself and through its object is
        // retired once. One that was never awake gets neither onDisable nor onDestroy.
        c.removed_ = true;
        if (c.born_ && c.awoken_) {
            if (c.enabled_ && active)
                c.onDisable();
            c.onDestroy();
        }
        stopRoutines(c);
        // With the last argument true the empty name is not compared, and every invocation of the
        // component is cancelled.
        cancelInvocations(c, {}, true);
    };
    // Every hook runs while everything doomed is still in memory.
    for (GameObject* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            retire(*o->components_[i], o->activeInHierarchy());
    for (Component* c : components)
        retire(*c, c->owner_->activeInHierarchy());
    // The places in the hook lists become null before the memory goes, so a dispatch under way
    // finds a hole there instead of a dangling pointer.
    for (GameObject* o : doomed)
        for (const auto& c : o->components_)
            leaveLists(*c);
    for (Component* c : components)
        leaveLists(*c);
    // A component destroyed before its build has ended must leave this list, or endBuild would
    // wake freed memory.
    std::erase_if(unborn_, [](Component* c) { return c->removed_; });

    for (Component* c : components) {
        GameObject& owner = *c->owner_;
        // The object takes its components with it when it is erased below.
        if (owner.doomed_)
            continue;
        std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    }
    for (GameObject* o : doomed) {
        // Only the top of a doomed subtree has a living parent that still lists it; further down,
        // parent and child go together.
        Transform* parent = o->transform().parent();
        if (parent != nullptr && !parent->gameObject().doomed_)
            parent->detachChild(&o->transform());
    }
    eraseObjects(doomed);
    --destroyDepth_;
}

void World::eraseObjects(const std::vector<GameObject*>& doomed) {
    // A few doomed among many are found by their creation index, which orders the objects,
    // without a look at any other object; a scene's worth by one look at each.
    doomedAt_.clear();
    // With 100 objects, 3 doomed make 96 and are searched for one by one; 4 make 128 and the whole
    // list is scanned instead.
    if (doomed.size() * 32 > objects_.size()) {
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]->doomed_)
                doomedAt_.push_back(i);
    } else {
        for (const GameObject* o : doomed) {
            const auto it =
                std::lower_bound(creationOrder_.begin(), creationOrder_.end(), o->creationIndex_);
            doomedAt_.push_back(static_cast<std::size_t>(it - creationOrder_.begin()));
        }
        // The doomed come in tree order, but the pass below expects rising places.
        std::sort(doomedAt_.begin(), doomedAt_.end());
    }
    // As erase_if would: the living move down over the doomed, which go as they are overwritten.
    std::size_t next = 0, kept = doomedAt_.empty() ? objects_.size() : doomedAt_.front();
    // With places 1 and 3 of five doomed, 2 moves to 1 and 4 moves to 2, and kept ends at 3. With
    // nothing doomed, kept starts at the full size and the loop does not run.
    for (std::size_t i = kept; i < objects_.size(); ++i) {
        if (next < doomedAt_.size() && doomedAt_[next] == i) {
            ++next;
            continue;
        }
        creationOrder_[kept] = creationOrder_[i];
        objects_[kept++] = std::move(objects_[i]);
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
    creationOrder_.resize(kept);
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty())
        return nullptr;
    // "/A/B" accepts only an A without a parent; "A/B" accepts an A at any depth.
    const bool rooted = nameOrPath.front() == '/';
    if (rooted)
        nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    // Objects stand in creation order, so the oldest match wins. If the rest of the path fails
    // below one match, the search goes on to the next object of that name.
    for (const auto& o : objects_) {
        if (o->destroyPending() || !o->activeInHierarchy() || o->name() != first)
            continue;
        if (rooted && o->transform().parent() != nullptr)
            continue;
        if (rest.empty())
            return o.get();
        if (GameObject* found = findActiveBelow(o->transform(), rest))
            return found;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyPending() && o->activeInHierarchy() && o->compareTag(tag))
            return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyPending() && o->activeInHierarchy() && o->compareTag(tag))
            out.push_back(o.get());
    return out;
}

std::size_t World::liveObjectCount() const {
    // Includes inactive objects, and destroyed ones until processDestroys has erased them.
    return objects_.size();
}

std::vector<GameObject*> World::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->transform().parent() == nullptr)
            out.push_back(o.get());
    return out;
}

PreferenceStore& World::store() {
    // Without a store set from outside, preferences live in memory only and go with the world.
    if (!store_)
        store_ = std::make_unique<MemoryStore>();
    return *store_;
}

void World::setStore(std::unique_ptr<PreferenceStore> store) {
    // The former store is destroyed here, and references taken from store() before end with it.
    // Passing null brings the memory store back at the next use.
    store_ = std::move(store);
}

// ---------------------------------------------------------------- frame loop

void World::step(double realDeltaSeconds) {
    // Negative time counts as 0 and a stall is cut short: with a maximum of 0.1 s, a 2 s pause
    // advances both clocks as 0.1 s would, before the time scale.
    const double dt = std::clamp(realDeltaSeconds, 0.0, double{clock_.maximumDeltaTime});
    const double scaled = dt * clock_.timeScale;
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = static_cast<float>(dt);
    clock_.unscaledTime += dt;
    clock_.deltaTime = static_cast<float>(scaled);
    clock_.time += scaled;
    // Indexed loops: a system may be first asked for (and added) by another one's hook.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->beginFrame(*this);

    // Components enabled since the last round get their start before their first fixedUpdate.
    processStarts();

    // The fixed steps put their own time and delta on the clock, so hooks read the same fields in
    // either phase. The frame's values are put back after the loop.
    const double frameTime = clock_.time;
    const float frameDelta = clock_.deltaTime;
    const double fixedDt = clock_.fixedDeltaTime;
    // With fixed steps of 0.02 s, a 0.05 s frame runs two and carries 0.01 s over to the next
    // frame.
    fixedAccumulator_ += scaled;
    int steps = 0;
    // The tolerance keeps float-sized frame steps from losing a fixed step to rounding.
    while (fixedDt > 0.0 && fixedAccumulator_ >= fixedDt - 1e-9) {
        if (steps == kMaxFixedStepsPerFrame) {
            // At the limit the time left over is dropped, or it would pile up from frame to frame.
            fixedAccumulator_ = 0.0;
            break;
        }
        fixedAccumulator_ -= fixedDt;
        ++steps;
        clock_.fixedTime += fixedDt;
        clock_.time = clock_.fixedTime;
        clock_.deltaTime = static_cast<float>(fixedDt);
        inFixedStep_ = true;
        dispatch(Component::FixedUpdateHook);
        // Systems take their fixed step after the components, and so see what every fixedUpdate
        // has just set.
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i].second->fixedStep(*this);
        inFixedStep_ = false;
    }
    clock_.time = frameTime;
    clock_.deltaTime = frameDelta;

    // Components that the fixed steps brought into play are started before the first update
    // reaches them.
    processStarts();
    dispatch(Component::UpdateHook);
    resumeRoutines(false);
    runInvocations();
    // This only queues the targets: they still get their lateUpdate in this frame and are freed in
    // processDestroys.
    runDelayedDestroys();
    dispatch(Component::LateUpdateHook);
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->render(*this);
    resumeRoutines(true);
    processDestroys();
    // The lists may only be closed up here, outside any dispatch, which counts on places staying
    // put.
    compactLists();
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->endFrame(*this);
}

void World::processStarts() {
    // A start may enable further components; they join the end of the queue and are started in
    // this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (c == nullptr)
            continue;
        // Cleared before the test, so a component that is off at this moment can be queued again
        // when it is next enabled.
        c->startQueued_ = false;
        if (c->removed_ || c->started_ || !c->isActiveAndEnabled())
            continue;
        c->started_ = true;
        c->start();
        for (int k = 0; k < kHookLists; ++k) {
            std::vector<Component*>& items = hookLists_[k].items;
            // The place is remembered so that leaveLists finds it without a search. A component
            // joins each list first and gives up a place once dispatch learns that the hook is
            // missing.
            c->listAt_[k] = static_cast<std::uint32_t>(items.size());
            items.push_back(c);
        }
    }
    startQueue_.clear();
}

void World::dispatch(std::uint8_t hook) {
    std::vector<Component*>& list = hookLists_[listOf(hook)].items;
    // Items far ahead are fetched, then what nearer ones point at (their object, the data
    // their hook reads), so the flags below and the hook itself rarely wait on memory.
    constexpr std::size_t kFetchItem = 16, kFetchOwned = 8;
    // Components made during the walk join the lists at the next round of starts, and holes
    // are closed only between frames, so the list keeps its length and places meanwhile.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kFetchItem < n)
            if (const Component* far = list[i + kFetchItem])
                prefetch(far);
        if (i + kFetchOwned < n)
            if (const Component* ahead = list[i + kFetchOwned]) {
                prefetchBytes(ahead, ahead->hotSize_);
                prefetchBytes(ahead->owner_, 128);
                prefetchBytes(ahead->hotData_, ahead->hotDataSize_);
            }
        Component* c = list[i];
        // A null is a hole left by leaveLists or by an earlier dispatch. Disabled or inactive
        // components keep their place and are merely passed over.
        if (c == nullptr || (c->missingHooks_ & hook) != 0 || !c->enabled_ ||
            !c->owner_->activeInHierarchy())
            continue;
        switch (hook) {
        case Component::FixedUpdateHook:
            c->fixedUpdate();
            break;
        case Component::UpdateHook:
            c->update();
            break;
        default:
            c->lateUpdate();
            break;
        }
        // A component destroyed by its own hook has left its place already.
        if (list[i] == c && (c->missingHooks_ & hook) != 0) {
            // The call has marked this hook as missing, so later frames need not visit the
            // component for it.
            list[i] = nullptr;
            ++hookLists_[listOf(hook)].holes;
        }
    }
}

void World::leaveLists(Component& c) {
    if (!c.started_)
        return;
    for (int k = 0; k < kHookLists; ++k) {
        HookList& list = hookLists_[k];
        const std::uint32_t at = c.listAt_[k];
        // The place may have been given up in dispatch already, and after compacting it can belong
        // to another component. Comparing the pointer keeps a stranger from being removed and a
        // hole from being counted twice.
        if (at < list.items.size() && list.items[at] == &c) {
            list.items[at] = nullptr;
            ++list.holes;
        }
    }
}

void World::compactLists() {
    for (int k = 0; k < kHookLists; ++k) {
        HookList& list = hookLists_[k];
        // Waits until a quarter of the places are holes: of 100 items, 24 holes are left alone and
        // 25 are closed. The order of the rest is kept.
        if (list.holes == 0 || list.holes * 4 < list.items.size())
            continue;
        std::size_t kept = 0;
        for (Component* c : list.items)
            if (c != nullptr) {
                // The remembered place moves along with the component, as leaveLists depends on
                // it.
                c->listAt_[k] = static_cast<std::uint32_t>(kept);
                list.items[kept++] = c;
            }
        list.items.resize(kept);
        list.holes = 0;
    }
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component& owner, Routine routine) {
    // An id of 0 tells the caller that nothing was started.
    if (!routine.handle())
        return 0;
    if (!owner.owner_->activeInHierarchy()) {
        log::warning("Coroutine couldn't be started because the game object '" +
                     owner.gameObject().name() + "' is inactive!");
        return 0;
    }
    auto task = std::make_unique<Task>();
    task->state.world = this;
    task->root = std::move(routine);
    task->owner = Ref<Component>(owner);
    task->id = nextRoutineId_++;
    Routine::Handle h = task->root.handle();
    h.promise().task = &task->state;
    task->state.leaf = h;
    // The list holds pointers, so the task stays where it is when the routine starts others and
    // the list grows.
    Task& t = *task;
    tasks_.push_back(std::move(task));
    ++owner.routineCount_;
    // The routine runs at once, up to its first wait. While the flag is set, finishTask leaves the
    // coroutine frame alone, as destroying it from its own code would be undefined.
    t.running = true;
    detail::drive(t.state);
    t.running = false;
    const RoutineId id = t.id;
    if (t.state.finished || t.cancelled)
        finishTask(t);
    return id;
}

void World::finishTask(Task& t) {
    t.state.finished = true; // also ends a hand-over to a nested routine under way
    // A routine that stops itself comes through here twice, from its own call and again after
    // drive; the owner's count must drop only once.
    if (!t.cancelled) {
        t.cancelled = true;
        if (Component* c = t.owner.get(); c != nullptr && c->routineCount_ > 0)
            --c->routineCount_;
    }
    // A routine that stops itself is destroyed once it has suspended again.
    if (!t.running)
        t.root.reset();
}

void World::stopRoutine(Component& owner, RoutineId id) {
    // The owner has to match as well as the id. Stopped tasks stay in the list, which
    // resumeRoutines may be walking, and are erased at the end of its pass.
    for (auto& t : tasks_)
        if (t->id == id && t->owner.get() == &owner && !t->cancelled)
            finishTask(*t);
}

void World::stopRoutines(Component& owner) {
    // Each deactivation and destroy comes through here, so the count spares the scan for
    // components without routines.
    if (owner.routineCount_ == 0)
        return;
    for (auto& t : tasks_)
        if (!t->cancelled && t->owner.get() == &owner)
            finishTask(*t);
}

void World::resumeRoutines(bool endOfFrameOnly) {
    // Routines started during the walk have already run to their first wait and are left for a
    // later pass.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Task& t = *tasks_[i];
        if (t.cancelled)
            continue;
        if (!t.owner) {
            finishTask(t);
            continue;
        }
        const detail::RoutineTask& s = t.state;
        bool due = false;
        if (endOfFrameOnly) {
            // The frame number is not compared here, so a wait for the end of the frame that began
            // in update ends in the same frame.
            due = s.wait == detail::Wait::EndOfFrame;
        } else if (s.wait != detail::Wait::EndOfFrame && clock_.frameCount > s.sinceFrame) {
            // These waits are looked at only in a frame after the one they began in, so even
            // waitSeconds(0) lasts until the next frame.
            switch (s.wait) {
            case detail::Wait::NextFrame:
                due = true;
                break;
            case detail::Wait::GameTime:
                due = clock_.time + kDueSlack >= s.until;
                break;
            case detail::Wait::RealTime:
                due = clock_.unscaledTime + kDueSlack >= s.until;
                break;
            case detail::Wait::Condition:
                // An empty condition counts as met; calling it would throw.
                due = !s.condition || s.condition();
                break;
            case detail::Wait::EndOfFrame:
                break;
            }
        }
        if (!due)
            continue;
        t.running = true;
        detail::drive(t.state);
        t.running = false;
        if (t.state.finished || t.cancelled)
            finishTask(t);
    }
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->cancelled; });
}

// ---------------------------------------------------------------- invocations

void World::addInvocation(Component& c, std::string_view method, double delay, double interval) {
    // A negative interval marks a call that fires once; runInvocations tells the two kinds apart
    // by it.
    invocations_.push_back({Ref<Component>(c), &intern(method), clock_.time + delay, interval});
    ++c.invokeCount_;
}

void World::cancelInvocations(Component& c, std::string_view method, bool all) {
    if (c.invokeCount_ == 0)
        return;
    for (auto& inv : invocations_)
        if (!inv.cancelled && inv.target.get() == &c && (all || *inv.method == method)) {
            // Marked and not erased, because the cancelling call may come from a method that
            // runInvocations is just running.
            inv.cancelled = true;
            --c.invokeCount_;
        }
}

bool World::hasInvocation(const Component& c, std::string_view method, bool any) const {
    if (c.invokeCount_ == 0)
        return false;
    for (const auto& inv : invocations_)
        if (!inv.cancelled && inv.target.get() == &c && (any || *inv.method == method))
            return true;
    return false;
}

void World::runInvocations() {
    // Invocations added by the called methods wait for the next frame, even with no delay.
    const std::size_t n = invocations_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = invocations_[i].target.get();
        if (invocations_[i].cancelled)
            continue;
        if (c == nullptr) {
            invocations_[i].cancelled = true;
            continue;
        }
        // With an interval of 0.1 s first due at 0.1, a frame reaching 0.25 fires twice, for 0.1
        // and 0.2. Calls beyond the limit stay due for the next frame. The limit also ends the
        // loop for an interval of 0, whose due time does not move.
        for (int fired = 0; fired < kMaxInvocationsPerFrame; ++fired) {
            // Taken anew in each round, as the previous call may have made the vector reallocate.
            Invocation& inv = invocations_[i];
            if (inv.cancelled || inv.due > clock_.time + kDueSlack)
                break;
            const std::string& method = *inv.method; // interned: outlives `inv`
            const bool once = inv.interval < 0;
            if (once) {
                // Retired before the call, so the method can invoke itself again and hasInvocation
                // no longer reports this one.
                inv.cancelled = true;
                --c->invokeCount_;
            } else {
                // Counted from the time it was due, not from now, so late frames do not shift the
                // rhythm.
                inv.due += inv.interval;
            }
            // The call may add invocations, so `inv` is not used after it.
            if (!c->callMethod(method)) {
                log::warning("Trying to Invoke method: " + c->typeName() + "." + method +
                             " couldn't be called.");
                // Cancels the component's other invocations of that name too, which keeps the
                // warning from coming back with each of them.
                cancelInvocations(*c, method, false);
                break;
            }
        }
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

void World::runDelayedDestroys() {
    std::vector<DelayedDestroy>& due = dueScratch_;
    due.clear();
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        // The target is gone already, so the request is dropped.
        if (!d.object && !d.component)
            return true;
        if (d.due > clock_.time + kDueSlack)
            return false;
        // Collected first and queued below, once delayedDestroys_ has been closed up.
        due.push_back(d);
        return true;
    });
    for (auto& d : due) {
        if (GameObject* o = d.object.get())
            queueDestroy(*o);
        else if (Component* c = d.component.get())
            queueDestroy(*c);
    }
}

} // namespace eng
