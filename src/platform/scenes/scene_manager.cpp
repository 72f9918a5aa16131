/*
 * Keeps the registered scenes in a list whose positions are their build numbers, and puts off
 * scene changes to the end of the frame. load() and reloadActive() note a number in `pending_`,
 * while loadAsync() and prepare() add a SceneLoad to `loads_`. endFrame() then advances every
 * background load and builds at most one scene, through loadNow(), with `pending_` going ahead of
 * any background load.
 */
#include "platform/scenes/scene_manager.hpp"

#include <algorithm>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace eng {

SceneManager& scenes(World& world) {
    return world.system<SceneManager>();
}

// Scenes are only ever appended, so a build number stays valid. Adding one may move the list in
// memory, so pointers from scene() or sceneAt() should not be kept across it.
int SceneManager::add(SceneDefinition scene) {
    scenes_.push_back(std::move(scene));
    return static_cast<int>(scenes_.size()) - 1;
}

const SceneDefinition* SceneManager::scene(std::string_view name) const {
    int i = buildIndexOf(name);
    return i < 0 ? nullptr : &scenes_[static_cast<std::size_t>(i)];
}

// With duplicate names the first one registered is found.
int SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool SceneManager::load(std::string_view name) {
    int i = buildIndexOf(name);
    if (i < 0) {
        log::warning("Scene '" + std::string(name) +
                     "' couldn't be loaded: it is not a scene of the game.");
        return false;
    }
    // Only one request is held: a later load() in the same frame replaces it. True means accepted,
    // not yet built.
    pending_ = i;
    return true;
}

bool SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::warning("Scene number " + std::to_string(buildIndex) +
                     " couldn't be loaded: there is no such scene.");
        return false;
    }
    pending_ = buildIndex;
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string_view name) {
    int i = buildIndexOf(name);
    if (i < 0) {
        log::warning("Scene '" + std::string(name) +
                     "' couldn't be loaded: it is not a scene of the game.");
        return nullptr;
    }
    return loadAsync(i);
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::warning("Scene number " + std::to_string(buildIndex) +
                     " couldn't be loaded: there is no such scene.");
        return nullptr;
    }
    for (const std::shared_ptr<SceneLoad>& op : loads_)
        if (op->prepared_ && op->buildIndex_ == buildIndex) {
            // Taken over with its finished steps kept; from here it counts in loading() and may be
            // built.
            op->prepared_ = false;
            op->allowSceneActivation = true;
            return op;
        }
    auto op = std::make_shared<SceneLoad>();
    op->scene_ = scenes_[static_cast<std::size_t>(buildIndex)].name;
    op->buildIndex_ = buildIndex;
    loads_.push_back(op);
    return op;
}

// An unknown name gives -1, which matches no load, so it drops any prepared load and starts none.
void SceneManager::prepare(std::string_view name) {
    const int i = buildIndexOf(name);
    // One prepared at a time: one that was never asked for (its launch given up) goes.
    std::erase_if(loads_, [&](const auto& op) { return op->prepared_ && op->buildIndex_ != i; });
    // A load of this scene already in the list, prepared or asked for, is enough.
    if (i < 0 || std::any_of(loads_.begin(), loads_.end(),
                             [&](const auto& op) { return op->buildIndex_ == i; }))
        return;
    auto op = std::make_shared<SceneLoad>();
    op->scene_ = std::string(name);
    op->buildIndex_ = i;
    op->prepared_ = true;
    // Holds the load at 0.9 with its steps done until loadAsync() allows it.
    op->allowSceneActivation = false;
    loads_.push_back(op);
}

void SceneManager::warm(World& world, std::string_view name) {
    if (const SceneDefinition* def = scene(name); def != nullptr && def->warm)
        def->warm(world);
}

bool SceneManager::loading() const {
    return pending_.has_value() ||
           std::any_of(loads_.begin(), loads_.end(), [](const auto& op) { return !op->prepared_; });
}

void SceneManager::reloadActive() {
    if (int i = activeBuildIndex(); i >= 0)
        pending_ = i;
}

void SceneManager::loadNow(World& world, int buildIndex) {
    // at() throws on a bad number here, before the old scene is destroyed.
    const SceneDefinition& def = scenes_.at(static_cast<std::size_t>(buildIndex));
    world.destroySceneObjects();
    // The list is emptied before its tasks run, so a task that calls betweenScenes() queues for
    // the next change and does not alter the list being walked.
    for (auto& task : std::exchange(between_, {}))
        task(world);
    // Set before the build, so the builder already sees its own scene as active.
    active_ = def.name;
    World::BuildScope scope(world);
    def.build(world);
}

void SceneManager::endFrame(World& world) {
    // One call of one preload step per load per frame keeps frames short on a phone.
    for (auto& op : loads_) {
        const SceneDefinition& def = scenes_[static_cast<std::size_t>(op->buildIndex_)];
        const std::size_t total = def.preload.size();
        if (op->stepsDone_ < total) {
            // With four steps, two done and this one returning 0.5, progress is 0.9 * (2 + 0.5) /
            // 4 = 0.5625.
            const float share = def.preload[op->stepsDone_](world);
            // A NaN fails this test; below, std::max then keeps its first argument, the old share.
            if (share >= 1.0f) {
                ++op->stepsDone_;
                op->stepShare_ = 0.0f;
            } else {
                // Never backwards (nor NaN): the bar only moves on.
                op->stepShare_ = std::max(op->stepShare_, std::min(share, 1.0f));
            }
        }
        // Exactly 0.9 once every step is done: waiting code compares with it.
        op->progress_ = op->stepsDone_ == total
                            ? 0.9f
                            : 0.9f * (static_cast<float>(op->stepsDone_) + op->stepShare_) /
                                  static_cast<float>(total);
    }
    for (auto it = loads_.begin(); it != loads_.end(); ++it) {
        auto& op = *it;
        const std::size_t total = scenes_[static_cast<std::size_t>(op->buildIndex_)].preload.size();
        // A pending load blocks activation for this frame; the background load stays listed and is
        // tried again at the next.
        if (op->stepsDone_ == total && op->allowSceneActivation && !pending_) {
            // A copy of the pointer, since erasing ends the life of the element `op` refers to.
            auto finished = op;
            loads_.erase(it);
            loadNow(world, finished->buildIndex_);
            finished->progress_ = 1.0f;
            finished->done_ = true;
            return;
        }
    }
    if (pending_) {
        int i = *pending_;
        // Cleared before building, so a load() called by the builder is kept for the next frame.
        pending_.reset();
        loadNow(world, i);
    }
}

} // namespace eng
