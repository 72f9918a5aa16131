#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/core/component.hpp"

namespace eng::anim {

// Plays a controller on its object: once per frame, on game time, it
//   1. enters the entry state on its first frame; later frames advance the state's time and
//      take at most one transition out of it (the first in the controller's order whose trigger
//      is set and, where asked, whose clip has ended): the old state's behaviours hear onStateExit,
//      the new state's onStateEnter, and the new state starts its clip from the beginning;
//   2. poses the objects the current clip moves;
//   3. tells the current state's behaviours onStateUpdate.
// A frame of no game time (a paused game) does nothing at all, so a pause holds the clip, the
// triggers and every behaviour. Nothing here allocates once the animator has started.
class Animator : public Component {
public:
    // Set before the object starts; it is read once, at the start.
    std::shared_ptr<const Controller> controller;

    // False, with nothing set, for a trigger the controller does not have.
    bool setTrigger(std::string_view name);
    bool setTrigger(int trigger);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    // -1 and an empty name before the first frame.
    int currentState() const { return state_; }
    std::string_view currentStateName() const;
    // Seconds the current state has played, its speed applied.
    float stateTime() const { return time_; }

    // This animator's copy of a behaviour of type T, on `state` or, for -1, on any state.
    template <class T> T* behaviour(int state = -1) const {
        for (std::size_t s = 0; s < behaviours_.size(); ++s)
            if (state < 0 || static_cast<std::size_t>(state) == s)
                for (const auto& b : behaviours_[s])
                    if (T* t = dynamic_cast<T*>(b.get()))
                        return t;
        return nullptr;
    }

    void start() override;
    void update() override;

private:
    // A clip track's object and the pose it had when the animator started.
    struct Binding {
        Ref<GameObject> object;
        Vec3 restPosition;
        Quat restRotation;
    };

    void prepare();
    StateInfo info(float deltaTime) const;
    const Transition* dueTransition() const;
    void enter(int state, float deltaTime);
    void pose();

    bool prepared_ = false;
    int state_ = -1;
    float time_ = 0.0f;
    std::vector<char> triggers_;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_; // by state
    std::vector<std::vector<Binding>> bindings_;                           // by clip, then track
};

} // namespace eng::anim
