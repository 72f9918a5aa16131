/*
 * Moves a task between waiting and running: a wait records when the task's leaf is due, and the
 * end of a nested routine makes its awaiting routine the leaf, which drive resumes in its loop.
 */
#include "platform/core/routine.hpp"

#include "platform/core/world.hpp"

namespace eng {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        p.task->leaf = p.continuation;
        p.task->resumeNow = true;
        return;
    }
    p.task->finished = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    detail::RoutineTask& task = *h.promise().task;
    task.condition = std::move(condition);
    detail::suspendOn(task, h, wait, seconds);
}

namespace detail {
void drive(RoutineTask& task) {
    do {
        task.resumeNow = false;
        task.leaf.resume();
    } while (task.resumeNow && !task.finished);
}

void suspendOn(RoutineTask& task, coro::coroutine_handle<> leaf, Wait wait, double seconds) {
    const Clock& clock = task.world->clock_;
    task.leaf = leaf;
    task.wait = wait;
    // World::resumeRoutines compares this with the current frame to hold waits other than
    // EndOfFrame until a later one.
    task.sinceFrame = clock.frameCount;
    task.until = wait == Wait::RealTime ? clock.unscaledTime + seconds : clock.time + seconds;
}
} // namespace detail

} // namespace eng
