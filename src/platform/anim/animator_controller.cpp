/*
 * Builds a state machine by appending to vectors and returning indices, then answers lookups by
 * name or by index. Elements refer to one another by index, so clips, states and triggers have to
 * be added before whatever points at them. Nothing here removes or reorders an element, so an
 * index once returned keeps its meaning.
 */
#include "platform/anim/animator_controller.hpp"

namespace eng::anim {
namespace {
template <class T> bool inRange(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size();
}
template <class T> int indexOf(const std::vector<T>& v, std::string_view name, auto nameOf) {
    // The scan runs in the order of adding, so with duplicate names the first one added is found.
    for (std::size_t i = 0; i < v.size(); ++i)
        if (nameOf(v[i]) == name)
            return static_cast<int>(i);
    return -1;
}
} // namespace

int Controller::addClip(Clip clip) {
    sortKeys(clip);
    clips_.push_back(std::move(clip));
    return static_cast<int>(clips_.size()) - 1;
}

int Controller::addState(std::string name, int clip, float speed) {
    // An unknown clip index is stored as -1 instead of being refused, so the state is still added
    // and its index returned.
    states_.push_back({std::move(name), inRange(clips_, clip) ? clip : -1, speed, {}});
    return static_cast<int>(states_.size()) - 1;
}

int Controller::addTrigger(std::string name) {
    triggers_.push_back(std::move(name));
    return static_cast<int>(triggers_.size()) - 1;
}

bool Controller::addTransition(Transition t) {
    if (!inRange(states_, t.from) || !inRange(states_, t.to))
        return false;
    // A trigger index of 0 or more must exist; a negative one passes only with atEnd set.
    if (t.trigger >= 0 ? !inRange(triggers_, t.trigger) : !t.atEnd)
        return false;
    transitions_.push_back(t);
    return true;
}

bool Controller::addBehaviour(int state, BehaviourFactory factory) {
    if (!inRange(states_, state) || !factory)
        return false;
    states_[static_cast<std::size_t>(state)].behaviours.push_back(std::move(factory));
    return true;
}

bool Controller::setEntryState(int state) {
    if (!inRange(states_, state))
        return false;
    entry_ = state;
    return true;
}

int Controller::findState(std::string_view name) const {
    return indexOf(states_, name, [](const State& s) -> const std::string& { return s.name; });
}

int Controller::findTrigger(std::string_view name) const {
    return indexOf(triggers_, name, [](const std::string& s) -> const std::string& { return s; });
}

int Controller::findClip(std::string_view name) const {
    return indexOf(clips_, name, [](const Clip& c) -> const std::string& { return c.name; });
}

const Clip* Controller::clipOf(int state) const {
    if (!inRange(states_, state))
        return nullptr;
    const int clip = states_[static_cast<std::size_t>(state)].clip;
    // The pointer goes into clips_, so a later addClip can reallocate the vector and leave it
    // dangling.
    return inRange(clips_, clip) ? &clips_[static_cast<std::size_t>(clip)] : nullptr;
}

} // namespace eng::anim
