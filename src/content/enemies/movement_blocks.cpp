#include <algorithm>
#include <string>
#include <vector>

#include "content/enemies/enemy_blocks.hpp"
#include "enemies/movement_diagonal.hpp"
#include "enemies/path_editor.hpp"
#include "enemies/path_movement.hpp"
#include "flow/level_initialization.hpp"
#include "platform/core/log.hpp"
#include "platform/core/system.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

// The movement blocks: "drift" (straight down the screen), "diagonal" (to a meeting point) and
// "path" (through the waypoints of one of the level's paths, found by name).
namespace content::enemies {
namespace {

using eng::data::Object;

constexpr float kMaxSpeed = 100.0f;
constexpr float kMaxReach = 20.0f;

// Down the screen is negative z, so a speed of 2 gives {0, 0, -2}. Needs the Rigidbody from the
// body step; without one the enemy gets no velocity. Also the fallback for the path kind.
void drift(eng::GameObject& enemy, float speed) {
    if (auto* body = enemy.getComponent<eng::Rigidbody>())
        body->velocity = {0, 0, -speed};
}

std::optional<BuildStep> readDrift(Object& f, KindFigures&) {
    const float speed = f["speed"].number(2.0f, 0.0f, kMaxSpeed);
    return [speed](EnemyBuild& b) { drift(b.enemy, speed); };
}

std::optional<BuildStep> readDiagonal(Object& f, KindFigures&) {
    const bool left = f["leftPos"].flag(false);
    const bool right = f["rightPos"].flag(false);
    const float speed = f["speed"].number(4.0f, 0.0f, kMaxSpeed);
    // Just a report: the step is still returned, and MovementDiagonal is added with both sides
    // off.
    if (!left && !right)
        f.problem("sets neither \"leftPos\" nor \"rightPos\": the enemy stays where it spawns");
    return [=](EnemyBuild& b) {
        auto& m = b.enemy.addComponent<MovementDiagonal>();
        m.leftPos = left;
        m.rightPos = right;
        m.speed = speed;
    };
}

// The level's paths by name, looked up once per scene, and the names found missing.
class LevelPaths : public eng::System {
public:
    PathEditor* find(eng::World& world, const std::string& name) {
        for (Entry& e : found_)
            if (e.name == name) {
                if (PathEditor* p = e.path.get())
                    return p;
                e.path = search(world, name); // the scene has changed since
                return e.path.get();
            }
        found_.push_back({name, search(world, name)});
        return found_.back().path.get();
    }
    // True the first time a name is reported in the scene that lacks it.
    bool firstReport(eng::World& world, const std::string& name) {
        // A level scene has one run control; a new one is a new scene.
        LevelInitialization* scene = world.findObjectOfType<LevelInitialization>();
        for (Report& r : reported_)
            if (r.name == name) {
                if (r.scene.get() == scene)
                    return false;
                r.scene = scene;
                return true;
            }
        reported_.push_back({name, scene});
        return true;
    }

private:
    static eng::Ref<PathEditor> search(eng::World& world, const std::string& name) {
        for (PathEditor* p : world.findObjectsOfType<PathEditor>())
            if (p->gameObject().name() == name)
                return p;
        return {};
    }
    struct Entry {
        std::string name;
        eng::Ref<PathEditor> path;
    };
    struct Report {
        std::string name;
        eng::Ref<LevelInitialization> scene; // the level's run control when it was reported
    };
    std::vector<Entry> found_;
    std::vector<Report> reported_;
};

// Gives a step in every case, so an enemy with a bad path still moves.
std::optional<BuildStep> readPath(Object& f, KindFigures& figures) {
    const std::string name = f["path"].text("");
    const float speed = f["speed"].number(4.0f, 0.0f, kMaxSpeed);
    const float reach = f["reachDistance"].number(1.0f, 0.0f, kMaxReach);
    if (name.empty()) {
        f.problem("names no \"path\": the enemy drifts down the screen");
        // Uses this block's speed, so the default here is 4, not the 2 of the drift kind.
        return [speed](EnemyBuild& b) { drift(b.enemy, speed); };
    }
    // Set only for a named path; whether a level has it is not known until a copy is built.
    figures.path = name;
    return [=](EnemyBuild& b) {
        PathEditor* path = b.world.system<LevelPaths>().find(b.world, name);
        if (path == nullptr) {
            if (b.world.system<LevelPaths>().firstReport(b.world, name))
                eng::log::warning("PathMovement: " + b.enemy.name() + " follows the path \"" +
                                  name + "\", which this level does not have; it drifts down " +
                                  "the screen instead.");
            // Each copy drifts, while the warning above comes once per name and scene.
            drift(b.enemy, speed);
            return;
        }
        // Added only after the path was found, so pathToFollow is set from the start.
        auto& m = b.enemy.addComponent<PathMovement>();
        m.pathToFollow = path;
        m.pathName = name;
        m.speed = speed;
        m.reachDistance = reach;
    };
}

} // namespace

// These are the exact texts a "kind" field must hold, and their order is the one shown in messages
// that list the known kinds.
void addMovementBlocks(BlockRegistry& r) {
    r.add("movement", "drift", readDrift);
    r.add("movement", "diagonal", readDiagonal);
    r.add("movement", "path", readPath);
}

} // namespace content::enemies
