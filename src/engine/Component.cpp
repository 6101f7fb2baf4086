/*
 * Keeps a component's switches in step with the world's frame loop and passes its routines to the
 * world, which runs and stops them.
 */
#include "engine/Component.h"

#include "engine/World.h"

#include <algorithm>
#include <atomic>

namespace Engine {

Component::~Component() = default;

namespace detail {
std::size_t NextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    // Relaxed order is enough: each caller needs only a number of its own, from 0 up.
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace detail

void Component::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    // Only switching on is reported; the frame's pass finds a switched-off component itself and
    // idles it.
    if (value && owner_)
        world().UpdateMayRun(*this);
    // Before Awake, or on an inactive object, the flag changes but no hook runs.
    if (!awoken_ || IsDestroyed() || !owner_->activeInHierarchy())
        return;
    if (value) {
        OnEnable();
        world().QueueStart(this);
    } else {
        OnDisable();
    }
}

void Component::SleepUpdate() {
    if (updateAsleep_)
        return;
    updateAsleep_ = true;
    if (wantsUpdate_ && owner_)
        world().SetUpdateAwake(*this, false);
}

void Component::WakeAsleepUpdate() {
    updateAsleep_ = false;
    // An idle component stays out even when woken, until UpdateMayRun.
    if (wantsUpdate_ && owner_ && !updateIdle_)
        world().SetUpdateAwake(*this, true);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return world().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    world().StopCoroutine(handle);
}

void Component::StopAllCoroutines() {
    // Stopping edits routines_, so work on a copy.
    const std::vector<detail::Task*> tasks = routines_;
    for (detail::Task* t : tasks)
        world().StopTask(*t);
}

} // namespace Engine
