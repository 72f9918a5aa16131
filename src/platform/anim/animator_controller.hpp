#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.hpp"

// An animation state machine as an asset: states that play clips, named triggers and the
// transitions between states. One controller may drive many animators; what changes while it
// plays (the current state, the triggers set, the behaviours' own values) lives in each Animator.
namespace eng::anim {

class Animator;

// What a state behaviour is told about the state it sits on.
struct StateInfo {
    int state = -1;
    std::string_view name;
    float time = 0.0f;           // seconds the state has played (its speed applied)
    float normalizedTime = 0.0f; // time / the clip's length: 1 when the clip has ended once
    float length = 0.0f;         // the clip's length; 0 for a state without a clip
    float deltaTime = 0.0f;      // game seconds of this frame
};

// Attached to a state: notified when the state is entered, on every frame while it is current
// (the frame it is entered too) and when it is left. Each animator has its own copies.
class StateBehaviour {
public:
    StateBehaviour() = default;
    StateBehaviour(const StateBehaviour&) = delete;
    StateBehaviour& operator=(const StateBehaviour&) = delete;
    virtual ~StateBehaviour() = default;
    virtual void onStateEnter(Animator&, const StateInfo&) {}
    virtual void onStateUpdate(Animator&, const StateInfo&) {}
    virtual void onStateExit(Animator&, const StateInfo&) {}
};
using BehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

struct State {
    std::string name;
    int clip = -1; // none: the state holds the pose and has ended at once
    float speed = 1.0f;
    std::vector<BehaviourFactory> behaviours;
};

// Taken when its trigger is set (none: -1) and, if `atEnd`, once the state's clip has ended.
// Taking it uses the trigger up. A trigger set while no transition wants it stays set.
struct Transition {
    int from = 0;
    int to = 0;
    int trigger = -1;
    bool atEnd = false;
};

class Controller {
public:
    // Each returns the new index.
    int addClip(Clip clip);
    int addState(std::string name, int clip = -1, float speed = 1.0f);
    int addTrigger(std::string name);
    // False, with nothing added, for a state, clip or trigger out of range, or a transition
    // that needs neither a trigger nor the clip's end (it would be taken at once, every frame).
    bool addTransition(Transition t);
    bool addBehaviour(int state, BehaviourFactory factory);
    // The state played first; the first state added unless set.
    bool setEntryState(int state);

    // -1 when there is none of that name.
    int findState(std::string_view name) const;
    int findTrigger(std::string_view name) const;
    int findClip(std::string_view name) const;

    int entryState() const { return entry_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Clip>& clips() const { return clips_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    // The clip a state plays, or none.
    const Clip* clipOf(int state) const;

private:
    std::vector<Clip> clips_;
    std::vector<State> states_;
    std::vector<std::string> triggers_;
    std::vector<Transition> transitions_;
    int entry_ = 0;
};

} // namespace eng::anim
