#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/core/coro.hpp"
#include "platform/core/recycler.hpp"

namespace eng {

class World;

namespace detail {
enum class Wait : std::uint8_t { NextFrame, GameTime, RealTime, EndOfFrame, Condition };

// The state of one running routine, shared by the routine and every routine it awaits.
struct RoutineTask {
    World* world = nullptr;
    coro::coroutine_handle<> leaf; // the innermost suspended routine, resumed next
    Wait wait = Wait::NextFrame;
    double until = 0.0;
    std::uint64_t sinceFrame = 0;
    std::function<bool()> condition;
    bool finished = false;
    // Set when the leaf changed without waiting (a nested routine began or ended): the frame
    // loop resumes the new leaf at once. This stands in for symmetric transfer, which needs
    // tail calls that WebAssembly builds do not have.
    bool resumeNow = false;
};

// Resumes the task's leaf, and again while it hands over to another routine without waiting.
void drive(RoutineTask& task);

void suspendOn(RoutineTask& task, coro::coroutine_handle<> leaf, Wait wait, double seconds = 0.0);
} // namespace detail

// A waiting routine: a coroutine that yields to the frame loop with `co_await nextFrame()`,
// `co_await waitSeconds(s)` and the like, and may `co_await` another routine. Start one with
// Component::startRoutine; it then belongs to that component and stops with its object.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        coro::coroutine_handle<> continuation;

        // A routine's frame comes from storage of routines that ended (a hit flash per hit).
        static void* operator new(std::size_t bytes) { return recycler::take(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept {
            recycler::give(p, bytes);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    // Awaiting a routine runs it at once; the caller resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept {
            detail::RoutineTask* task = parent.promise().task;
            child.promise().task = task;
            child.promise().continuation = parent;
            task->leaf = child;
            task->resumeNow = true;
        }
        void await_resume() noexcept {}
    };

    Routine() = default;
    explicit Routine(Handle h)
        : h_(h) {}
    Routine(Routine&& o) noexcept
        : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }
    Handle handle() const { return h_; }
    bool done() const { return !h_ || h_.done(); }
    void reset() {
        if (h_)
            h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

// What a routine can wait for.
struct WaitAwaiter {
    detail::Wait wait;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
};

// Resumes in the next frame, also at time scale 0.
inline WaitAwaiter nextFrame() {
    return {detail::Wait::NextFrame, 0.0, {}};
}
// Resumes once `seconds` of game time have passed; stands still at time scale 0.
inline WaitAwaiter waitSeconds(double seconds) {
    return {detail::Wait::GameTime, seconds, {}};
}
// Resumes once `seconds` of real time have passed, whatever the time scale.
inline WaitAwaiter waitRealtime(double seconds) {
    return {detail::Wait::RealTime, seconds, {}};
}
// Resumes at the end of this frame, after rendering.
inline WaitAwaiter endOfFrame() {
    return {detail::Wait::EndOfFrame, 0.0, {}};
}
// Resumes in the first later frame in which the condition holds.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {detail::Wait::Condition, 0.0, std::move(condition)};
}

} // namespace eng
