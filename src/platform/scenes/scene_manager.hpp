#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/system.hpp"

namespace eng {

class World;

// One piece of a scene's loading work. A callable that returns nothing runs once. One that
// returns a float is called again each frame until it returns 1 or more; what it returns is the
// share of its work done so far, so a long piece (a track to decode) moves the bar as it goes.
class PreloadStep {
public:
    template <class F>
    requires std::is_invocable_v<F&, World&>
    PreloadStep(F f) { // NOLINT: implicit, so a scene lists its steps as plain lambdas
        if constexpr (std::is_void_v<std::invoke_result_t<F&, World&>>)
            run_ = [f = std::move(f)](World& w) mutable {
                f(w);
                return 1.0f;
            };
        else
            run_ = [f = std::move(f)](World& w) mutable { return static_cast<float>(f(w)); };
    }
    // The share done after this call: 1 or more when the step is over.
    float operator()(World& w) const { return run_(w); }

private:
    std::function<float(World&)> run_;
};

// A scene: a builder that creates its objects, plus optional loading work done a piece per
// frame before it is built (decoding music, preparing meshes).
struct SceneDefinition {
    std::string name;
    std::function<void(World&)> build;
    std::vector<PreloadStep> preload;
    // Cheap readying of what a later load will need, without doing its work (fetching files
    // ahead); may be empty.
    std::function<void(World&)> warm = nullptr;
};

// A background load. Progress climbs to 0.9 as the preload steps go on and stays there until
// activation is allowed; it reaches 1 when the scene is built.
class SceneLoad {
public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    int buildIndex_ = -1;
    bool prepared_ = false; // started by prepare(), not yet asked for by loadAsync()
    std::size_t stepsDone_ = 0;
    float stepShare_ = 0.0f; // of the step under way
    float progress_ = 0.0f;
    bool done_ = false;
};

// The scenes of the game by name and build number; loads replace the current scene at the end
// of the frame, keeping the objects marked to survive.
class SceneManager : public System {
public:
    int add(SceneDefinition scene); // returns the build number
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const SceneDefinition* scene(std::string_view name) const;
    const SceneDefinition* sceneAt(int buildIndex) const {
        return buildIndex >= 0 && buildIndex < sceneCount()
                   ? &scenes_[static_cast<std::size_t>(buildIndex)]
                   : nullptr;
    }
    int buildIndexOf(std::string_view name) const; // -1 when unknown

    // False (with a warning) for a scene that is not registered.
    bool load(std::string_view name);
    bool load(int buildIndex);
    // A load of a scene that prepare() started goes on from where that one got.
    std::shared_ptr<SceneLoad> loadAsync(std::string_view name);
    std::shared_ptr<SceneLoad> loadAsync(int buildIndex);
    // Starts the loading work of scene `name` in the background now, building nothing, for a
    // load that comes a little later (the menu's launch waits for its sound first): the
    // loadAsync() that asks for it takes it over. Until then it counts as no load (loading()).
    // One at a time: preparing another scene drops a prepared load nobody asked for.
    void prepare(std::string_view name);
    // Runs scene `name`'s warm() (the next level's files fetched while this one ends).
    void warm(World& world, std::string_view name);
    void reloadActive();

    // Runs `task` once, at the next scene change, after the old scene's objects are gone (and
    // whatever they saved on the way out is saved) and before the new one is built.
    void betweenScenes(std::function<void(World&)> task) { between_.push_back(std::move(task)); }

    const std::string& activeScene() const { return active_; }
    // A scene load asked for and not yet built (a load at the end of the frame, or a
    // background one).
    bool loading() const;
    int activeBuildIndex() const { return buildIndexOf(active_); }
    // Builds a scene now, replacing the current one (start-up and tests).
    void loadNow(World& world, int buildIndex);

    void endFrame(World& world) override;

private:
    std::vector<SceneDefinition> scenes_;
    std::string active_;
    std::optional<int> pending_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<std::function<void(World&)>> between_;
};

SceneManager& scenes(World& world);

} // namespace eng
