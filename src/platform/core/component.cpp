/*
 * Keeps a behaviour's enabled flag and forwards routines and timed invocations to its world,
 * passing itself along so the world knows whose they are. The world is told of an enabled change
 * only while the component is live in an active object. The base per-frame hooks record in
 * missingHooks_ that they were reached.
 */
#include "platform/core/component.hpp"

#include <typeinfo>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

#if __has_include(<cxxabi.h>)
#include <cstdlib>
#include <cxxabi.h>
#define RUVU_HAS_DEMANGLE 1
#endif

namespace eng {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // The flag changes even when the checks below keep the world from being told, as before awake
    // or under an inactive object.
    enabled_ = enabled;
    if (!born_ || !awoken_ || removed_ || !owner_->activeInHierarchy())
        return;
    if (enabled)
        world().componentActivated(*this);
    else
        world().componentDeactivated(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    return world().startRoutine(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    world().stopRoutine(*this, id);
}
void Component::stopAllRoutines() {
    world().stopRoutines(*this);
}

void Component::invoke(std::string_view method, double delay) {
    // An interval of -1 marks a single call.
    world().addInvocation(*this, method, delay, -1.0);
}
void Component::invokeRepeating(std::string_view method, double delay, double interval) {
    // A repeat interval of 0 or less calls once, like a plain invoke.
    world().addInvocation(*this, method, delay, interval > 0 ? interval : -1.0);
}
void Component::cancelInvoke() {
    // The final true selects every invocation of this component and the empty name is not a
    // filter; the overload below passes false to match by name.
    world().cancelInvocations(*this, {}, true);
}
void Component::cancelInvoke(std::string_view method) {
    world().cancelInvocations(*this, method, false);
}
bool Component::isInvoking() const {
    return world().hasInvocation(*this, {}, true);
}
bool Component::isInvoking(std::string_view method) const {
    return world().hasInvocation(*this, method, false);
}

bool Component::callMethod(std::string_view) {
    return false;
}

std::string Component::typeName() const {
    const char* raw = typeid(*this).name();
#ifdef RUVU_HAS_DEMANGLE
    int status = 0;
    char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    // The readable name is allocated with malloc, so it is copied and then freed; on failure the
    // raw name is returned.
    if (status == 0 && readable != nullptr) {
        std::string out(readable);
        std::free(readable);
        return out;
    }
#endif
    return raw;
}

// The base hooks mark themselves missing, so the frame loop stops calling them.
void Component::fixedUpdate() {
    // An override must not call this base version, since the bit would stop its own calls too.
    missingHooks_ |= FixedUpdateHook;
}
void Component::update() {
    missingHooks_ |= UpdateHook;
}
void Component::lateUpdate() {
    missingHooks_ |= LateUpdateHook;
}
void Component::onTriggerEnter(Collider&) {}
void Component::onTriggerExit(Collider&) {}
void Component::onCollisionEnter(Collider&) {}

} // namespace eng
