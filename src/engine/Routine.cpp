/*
 * Connects co_await expressions to the task that runs the routine. Each await_suspend finds its
 * task through the awaiting promise and records there what to wait for, and nothing in these
 * functions resumes a coroutine. A Routine owns its frame until the handle is released or pushed
 * onto a task's stack, after which the task destroys it.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/World.h"

namespace Engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far is destroyed first, or it would leak when the handle is
        // overwritten.
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void Routine::ChildAwaiter::await_suspend(Handle awaiting) {
    parent = awaiting;
    // Emptying child hands the frame to the task's stack, leaving one owner to destroy it.
    awaiting.promise().task->Push(std::exchange(child, {}));
}

void Routine::ChildAwaiter::await_resume() {
    // parent is null when the awaited Routine was empty, since await_suspend never ran. The
    // exchange clears the error so a later await does not throw it again.
    if (parent)
        if (auto error = std::exchange(parent.promise().childError, nullptr))
            std::rethrow_exception(error);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle awaiting) const {
    awaiting.promise().task->WaitRoutine(handle->status_);
}

void UntilWoken::await_suspend(Routine::Handle awaiting) const {
    awaiting.promise().task->Park();
}

void Seconds::await_suspend(Routine::Handle awaiting) const {
    awaiting.promise().task->WaitScaled(seconds);
}
void RealSeconds::await_suspend(Routine::Handle awaiting) const {
    awaiting.promise().task->WaitReal(seconds);
}

Routine WaitUntil(std::function<bool()> predicate) {
    // The predicate is tested before the first wait, so one that already holds costs no frame.
    while (!predicate())
        co_await NextFrame();
}

Routine WaitWhile(std::function<bool()> predicate) {
    while (predicate())
        co_await NextFrame();
}

namespace detail {

Task::Task(World& w, Component* o, Routine::Handle root, std::uint64_t n)
    : world(w), frameCount(w.time().frameCount), owner(o), order(n),
      status(std::make_shared<RoutineStatus>()) {
    status->task = this;
    // Must be set before the first resume, because every awaiter reaches the task through the
    // promise.
    root.promise().task = this;
    stack.push_back(root);
}

Task::~Task() {
    stack.DestroyAll();
    if (status) {
        // Handles may outlive the task through the shared status, so it is marked ended and its
        // pointer cleared.
        status->ended = true;
        status->task = nullptr;
    }
}

void Task::WaitScaled(double seconds) {
    wait = Wait::ScaledTime;
    waitFrame = world.time().frameCount;
    // A wait of 2.5 begun at time 10 is thus measured from 10, not from the previous wait's end.
    waitStart = world.time().time;
    waitDuration = seconds;
}

void Task::WaitReal(double seconds) {
    wait = Wait::RealTime;
    waitFrame = world.time().frameCount;
    waitStart = world.time().unscaledTime;
    waitDuration = seconds;
}

void Task::WaitRoutine(std::shared_ptr<RoutineStatus> other) {
    wait = Wait::Routine;
    waitFrame = world.time().frameCount;
    awaited = std::move(other);
}

void Task::Park() {
    wait = Wait::Parked;
    waitFrame = world.time().frameCount;
    world.SetTaskActive(*this, false);
}

void Task::Push(Routine::Handle child) {
    child.promise().task = this;
    stack.push_back(child);
    pushed = true;
}

} // namespace detail

} // namespace Engine
