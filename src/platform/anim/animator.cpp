/*
 * Plays a controller's states on an object and the objects below it. Setup happens once, on first
 * need: it creates the behaviours and records each track's target with its rest pose. Each update
 * then enters the first state or advances the current one, takes at most one transition, poses the
 * targets and finally runs the state's behaviours. Triggers set from outside stay set until a
 * transition uses them or they are reset.
 */
#include "platform/anim/animator.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace eng::anim {

void Animator::prepare() {
    if (prepared_)
        return;
    // Set before the controller check, so a missing controller is warned about once and not every
    // frame. The tables below are sized only in this pass, so the controller has to be in place by
    // then.
    prepared_ = true;
    if (!controller) {
        log::warning("Animator on " + gameObject().name() + " has no controller; it stays still.");
        return;
    }
    const Controller& c = *controller;
    triggers_.assign(c.triggers().size(), 0);
    behaviours_.resize(c.states().size());
    for (std::size_t s = 0; s < c.states().size(); ++s)
        for (const BehaviourFactory& make : c.states()[s].behaviours)
            if (std::unique_ptr<StateBehaviour> b = make())
                behaviours_[s].push_back(std::move(b));
    bindings_.resize(c.clips().size());
    for (std::size_t k = 0; k < c.clips().size(); ++k) {
        const Clip& clip = c.clips()[k];
        for (const Track& track : clip.tracks) {
            Transform* target =
                track.target.empty() ? &transform() : transform().find(track.target);
            if (target == nullptr) {
                log::warning("Animator on " + gameObject().name() + ": clip \"" + clip.name +
                             "\" moves \"" + track.target +
                             "\", which is not below it; that track is left out.");
                // An empty binding keeps this list in step with the clip's tracks, which pose()
                // walks by the same index; it skips the empty one.
                bindings_[k].push_back({});
                continue;
            }
            // The rest pose is taken before any clip has moved the target, since pose() always
            // builds on it.
            bindings_[k].push_back(
                {target->gameObject(), target->localPosition, target->localRotation});
        }
    }
}

bool Animator::setTrigger(std::string_view name) {
    prepare();
    return controller && setTrigger(controller->findTrigger(name));
}

bool Animator::setTrigger(int trigger) {
    // Sizes the trigger table, so a trigger can be set before the animator has started.
    prepare();
    if (trigger < 0 || static_cast<std::size_t>(trigger) >= triggers_.size())
        return false;
    triggers_[static_cast<std::size_t>(trigger)] = 1;
    return true;
}

void Animator::resetTrigger(std::string_view name) {
    if (!controller)
        return;
    const int t = controller->findTrigger(name);
    // Before prepare() the table is empty and the size check turns the reset into a no-op.
    if (t >= 0 && static_cast<std::size_t>(t) < triggers_.size())
        triggers_[static_cast<std::size_t>(t)] = 0;
}

bool Animator::isTriggerSet(std::string_view name) const {
    if (!controller)
        return false;
    const int t = controller->findTrigger(name);
    return t >= 0 && static_cast<std::size_t>(t) < triggers_.size() &&
           triggers_[static_cast<std::size_t>(t)] != 0;
}

std::string_view Animator::currentStateName() const {
    if (!controller || state_ < 0)
        return {};
    return controller->states()[static_cast<std::size_t>(state_)].name;
}

void Animator::start() {
    prepare();
}

StateInfo Animator::info(float deltaTime) const {
    StateInfo i;
    i.state = state_;
    i.name = currentStateName();
    i.time = time_;
    i.deltaTime = deltaTime;
    if (const Clip* clip = controller->clipOf(state_); clip != nullptr && clip->length > 0.0f) {
        i.length = clip->length;
        // Not wrapped for looping clips: 3 s into a 2 s clip gives 1.5.
        i.normalizedTime = time_ / clip->length;
    } else {
        // A state without a playable clip counts as finished, so its at-end transitions are due at
        // once.
        i.normalizedTime = 1.0f;
    }
    return i;
}

const Transition* Animator::dueTransition() const {
    const float normalized = info(0.0f).normalizedTime;
    // The first match in the controller's order wins. A transition with both a trigger and atEnd
    // needs both; one with neither is due immediately.
    for (const Transition& t : controller->transitions()) {
        if (t.from != state_)
            continue;
        if (t.trigger >= 0 && triggers_[static_cast<std::size_t>(t.trigger)] == 0)
            continue;
        if (t.atEnd && normalized < 1.0f)
            continue;
        return &t;
    }
    return nullptr;
}

void Animator::enter(int state, float deltaTime) {
    state_ = state;
    time_ = 0.0f;
    const StateInfo now = info(deltaTime);
    for (const auto& b : behaviours_[static_cast<std::size_t>(state_)])
        b->onStateEnter(*this, now);
}

void Animator::pose() {
    const int clipIndex = controller->states()[static_cast<std::size_t>(state_)].clip;
    if (clipIndex < 0)
        return;
    const Clip& clip = controller->clips()[static_cast<std::size_t>(clipIndex)];
    const float t = clipTime(clip, time_);
    const std::vector<Binding>& bound = bindings_[static_cast<std::size_t>(clipIndex)];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* o = bound[i].object.get();
        if (o == nullptr)
            continue;
        const Track& track = clip.tracks[i];
        Transform& tr = o->transform();
        // Added to the rest position and not the current one, so offsets don't pile up: rest x 2
        // with a sampled 0.5 gives 2.5 on every frame.
        if (!track.position.empty())
            tr.localPosition = bound[i].restPosition + sample(track.position, t);
        if (!track.rotation.empty()) {
            const Vec3 e = sample(track.rotation, t);
            tr.localRotation = bound[i].restRotation * Quat::euler(e.x, e.y, e.z);
        }
    }
}

void Animator::update() {
    const float dt = world().time().deltaTime;
    prepare();
    // While time stands still nothing advances, and triggers set meanwhile wait for the next
    // running frame.
    if (!controller || controller->states().empty() || dt <= 0.0f)
        return;
    if (state_ < 0) {
        enter(controller->entryState(), dt);
    } else {
        time_ += dt * controller->states()[static_cast<std::size_t>(state_)].speed;
        if (const Transition* t = dueTransition()) {
            // Cleared before the exit and enter callbacks, so a trigger they set again survives
            // for a later update.
            if (t->trigger >= 0)
                triggers_[static_cast<std::size_t>(t->trigger)] = 0;
            const int to = t->to;
            const StateInfo leaving = info(dt);
            for (const auto& b : behaviours_[static_cast<std::size_t>(state_)])
                b->onStateExit(*this, leaving);
            // The new state starts at time 0; any time by which the old one overran its clip is
            // dropped.
            enter(to, dt);
        }
    }
    // Posing after the transition shows the new state in the same frame, and the behaviours below
    // run on the posed objects.
    pose();
    const StateInfo now = info(dt);
    for (const auto& b : behaviours_[static_cast<std::size_t>(state_)])
        b->onStateUpdate(*this, now);
}

} // namespace eng::anim
