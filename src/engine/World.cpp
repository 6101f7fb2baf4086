#include "engine/World.h"

#include "engine/MemoryStore.h"
#include "engine/RectTransform.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace Engine {

namespace {
thread_local World* current = nullptr;

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
inline void SetBit(std::vector<std::uint64_t>& bits, std::size_t i, bool on) {
    const std::size_t word = i / 64;
    if (word >= bits.size()) [[unlikely]]
        bits.resize(word + 1, 0);
    const std::uint64_t mask = std::uint64_t{1} << (i % 64);
    if (on)
        bits[word] |= mask;
    else
        bits[word] &= ~mask;
}

// Bits 0 … n − 1, set where `on(i)` holds.
template <class On> void Rebuild(std::vector<std::uint64_t>& bits, std::size_t n, On on) {
    bits.assign((n + 63) / 64, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (on(i))
            bits[i / 64] |= std::uint64_t{1} << (i % 64);
}

// Calls f(i) for every set bit i below `count`, in order. Each word is read again after every call, so a
// bit set ahead of the walk while it walks is found, and one set behind it waits for the next walk.
template <class F> void ForEachBit(const std::vector<std::uint64_t>& bits, std::size_t count, F f) {
    const std::size_t words = (count + 63) / 64;
    for (std::size_t w = 0; w < words && w < bits.size(); ++w) {
        std::uint64_t done = 0; // this word's bits up to the last one called
        for (;;) {
            const std::uint64_t left = bits[w] & ~done;
            if (!left)
                break;
            const int b = std::countr_zero(left);
            const std::size_t i = w * 64 + static_cast<std::size_t>(b);
            if (i >= count)
                return;
            done |= (std::uint64_t{2} << b) - 1;
            f(i);
        }
    }
}

void RunResetHooks() {
    std::vector<std::function<void()>> hooks;
    {
        std::lock_guard lock(HookMutex());
        hooks = Hooks();
    }
    for (auto& h : hooks)
        h();
}
} // namespace

void Destroy(Object* object) {
    if (object)
        World::Current().Destroy(object);
}

void Destroy(GameObject* object, float delay) {
    if (object)
        World::Current().Destroy(object, delay);
}

World::World(WorldOptions options)
    : options_(options), random_(options.seed), store_(std::make_unique<MemoryStore>()) {
    if (current)
        throw std::logic_error("a thread runs one live world at a time; this thread already has one");
    current = this;
    RunResetHooks();
}

World::~World() {
    tearingDown_ = true;
    // Routines first: their frames may hold Refs, which must see their targets alive or gone, never freed.
    for (auto& t : tasks_)
        if (!t->finished)
            FinishTask(*t);
    tasks_.clear();
    // Everything still alive goes the ordinary way, so OnDisable and OnDestroy run at teardown too.
    for (GameObject* root : RootObjects())
        Destroy(root);
    FreeDestroyed();
    objects_.clear();
    RunResetHooks();
    current = nullptr;
}

void World::SetStore(std::unique_ptr<KeyValueStore> store) {
    if (store)
        store_ = std::move(store);
}

World& World::Current() {
    if (!current)
        throw std::logic_error("no live world on this thread");
    return *current;
}

World* World::CurrentOrNull() {
    return current;
}

void World::AddResetHook(std::function<void()> hook) {
    std::lock_guard lock(HookMutex());
    Hooks().push_back(std::move(hook));
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent)
        o->transform().SetParent(parent, false);
    return o;
}

void World::RegisterComponent(Component* c) {
    components_.push_back(c);
    if (c->wantsUpdate_) {
        c->updateIndex_ = updaters_.size();
        updaters_.push_back(c);
        SetBit(awakeUpdaters_, c->updateIndex_, !c->updateAsleep_ && !c->updateIdle_);
    }
    // Which searched types a component belongs to depends on its class alone: worked out once per class
    // (a cascade makes chips by the hundred, each matched against every searched type otherwise).
    detail::ComponentClass& kind = classes_[&typeid(*c)];
    c->class_ = &kind;
    if (kind.indexesVersion != typeIndexVersion_) {
        kind.indexes.clear();
        for (const auto& index : typeIndexes_)
            if (index && index->matches(c))
                kind.indexes.push_back(index.get());
        kind.indexesVersion = typeIndexVersion_;
    }
    for (detail::TypeIndex* index : kind.indexes)
        index->members.push_back(c);
}

detail::TypeIndex& World::AddTypeIndex(std::size_t slot, bool (*matches)(const Component*)) const {
    auto index = std::make_unique<detail::TypeIndex>();
    index->matches = matches;
    for (Component* c : components_)
        if (matches(c))
            index->members.push_back(c);
    if (slot >= typeIndexes_.size())
        typeIndexes_.resize(slot + 1);
    typeIndexes_[slot] = std::move(index);
    ++typeIndexVersion_; // every class's list of searched types now lacks this one
    return *typeIndexes_[slot];
}

void World::AwakeComponent(Component* c) {
    if (c->awoken_ || c->IsDestroyed())
        return;
    c->awoken_ = true;
    c->EnlistService();
    c->Awake();
    if (c->IsDestroyed() || !c->gameObject().activeInHierarchy())
        return;
    if (c->enabled_)
        c->OnEnable();
    QueueStart(c);
}

void World::AwakeSubtree(GameObject* root) {
    const std::size_t count = root->components_.size();
    for (std::size_t i = 0; i < count; ++i)
        AwakeComponent(root->components_[i].get());
    const std::vector<Transform*> children = root->transform().children();
    for (Transform* child : children)
        AwakeSubtree(&child->gameObject());
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_)
        return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

// ---- destruction -------------------------------------------------------------------------------------

void World::MarkComponent(Component* c) {
    if (c->IsDestroyed())
        return;
    c->MarkDestroyed();
    c->live_ = false;
    c->StopAllCoroutines();
    anyDestroyed_ = true;
    if (c->awoken_)
        c->OnMarkedDestroyed();
}

void World::MarkSubtree(GameObject* o) {
    if (!o->IsDestroyed()) {
        o->MarkDestroyed();
        for (const auto& c : o->components_)
            MarkComponent(c.get());
    }
    for (Transform* child : o->transform().children())
        MarkSubtree(&child->gameObject());
    anyDestroyed_ = true;
}

void World::Destroy(Object* object) {
    if (!object || object->IsDestroyed())
        return;
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        MarkSubtree(o);
        destroyQueue_.push_back(o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        MarkComponent(c);
        destroyQueue_.push_back(c);
    }
}

void World::Destroy(GameObject* object, float delay) {
    if (delay <= 0)
        Destroy(object);
    else if (object && !object->IsDestroyed())
        delayedDestroys_.emplace_back(time_.time + delay, Ref<GameObject>(object));
}

void World::RunDelayedDestroys() {
    if (delayedDestroys_.empty())
        return;
    std::vector<GameObject*> due;
    std::erase_if(delayedDestroys_, [&](const auto& entry) {
        if (!entry.second)
            return true;
        if (!Time::Reached(time_.time, entry.first))
            return false;
        due.push_back(entry.second.get());
        return true;
    });
    for (GameObject* o : due)
        Destroy(o);
}

void World::FreeDestroyed() {
    if (!anyDestroyed_)
        return;
    // OnDestroy may destroy more; run the hooks until nothing new is marked.
    auto finalise = [](Component* c) {
        if (!c->awoken_) // never woke, or already finalised: no hooks to run
            return;
        const bool wasEnabled = c->enabled_ && c->gameObject().activeInHierarchy();
        c->awoken_ = false;
        if (wasEnabled)
            c->OnDisable();
        c->OnDestroy();
        c->DelistService();
    };
    std::vector<Object*> queue;
    while (!destroyQueue_.empty()) {
        queue.swap(destroyQueue_);
        for (Object* target : queue) {
            if (auto* o = dynamic_cast<GameObject*>(target)) {
                std::vector<GameObject*> subtree{o};
                for (std::size_t i = 0; i < subtree.size(); ++i) {
                    for (Transform* child : subtree[i]->transform().children()) {
                        // Whatever hangs below a destroyed object goes with it, even if put there later.
                        if (!child->gameObject().IsDestroyed())
                            MarkSubtree(&child->gameObject());
                        subtree.push_back(&child->gameObject());
                    }
                }
                for (GameObject* g : subtree)
                    for (std::size_t i = 0; i < g->components_.size(); ++i)
                        finalise(g->components_[i].get());
            } else {
                finalise(static_cast<Component*>(target));
            }
        }
        queue.clear();
    }

    // Now nothing of the dead runs any more: unhook and free.
    auto dead = [](const Component* c) { return c->IsDestroyed(); };
    std::erase_if(components_, dead);
    for (const auto& index : typeIndexes_)
        if (index)
            std::erase_if(index->members, dead);
    if (std::erase_if(updaters_, dead) > 0) {
        for (std::size_t i = 0; i < updaters_.size(); ++i)
            updaters_[i]->updateIndex_ = i;
        Rebuild(awakeUpdaters_, updaters_.size(),
                [this](std::size_t i) { return !updaters_[i]->updateAsleep_ && !updaters_[i]->updateIdle_; });
    }
    std::erase_if(pendingStart_, dead);
    for (auto& o : objects_) {
        if (o->IsDestroyed()) {
            Transform* parent = o->transform().parent();
            if (parent && !parent->gameObject().IsDestroyed())
                o->transform().Detach();
        } else {
            std::erase_if(o->components_,
                          [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
    anyDestroyed_ = false;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->IsDestroyed() && !o->transform().parent())
            out.push_back(o.get());
    return out;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->name == name)
            return o.get();
    return nullptr;
}

void World::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused_)
        return;
    applicationPaused_ = paused;
    // A listener may create or destroy components; those created now hear the next change. Destroyed ones
    // are only marked until the frame ends, so the pointers stay valid for this walk.
    const std::vector<Component*> listeners = components_;
    for (Component* c : listeners)
        if (c->awoken_ && !c->IsDestroyed() && c->gameObject().activeInHierarchy())
            c->OnApplicationPause(paused);
}

// ---- the frame ---------------------------------------------------------------------------------------

void World::Step(double dt) {
    if (current != this)
        throw std::logic_error("a world steps only on the thread that created it");
    time_.Advance(dt);
    input_.Apply();
    TurnLayouts();
    RunStarts();
    eventSystem_.Process(*this);
    RunUpdates();
    ResumeRoutines();
    RunDelayedDestroys();
    FreeDestroyed();
    sceneManager_.RunPendingLoad();
}

// A screen that turns (wider than tall, or the other way) lays out every element drawn for both anew, before
// anything of the frame runs: whatever measures the interface this frame measures the new layout.
void World::TurnLayouts() {
    if (!input_.screenResized())
        return;
    const bool landscape = RectTransform::IsLandscape(input_.screenWidth(), input_.screenHeight());
    if (landscape == landscape_)
        return;
    landscape_ = landscape;
    for (RectTransform* rect : FindObjectsOfType<RectTransform>(true))
        if (rect->hasLandscape())
            rect->LayOutFor(landscape);
}

void World::RunStarts() {
    // Components woken during a Start start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c->IsDestroyed() || c->started_ || !c->enabled_ || !c->gameObject().activeInHierarchy()) {
            c->startQueued_ = false;
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        UpdateMayRun(*c);
        c->Start();
    }
    std::erase_if(pendingStart_, [](Component* c) { return !c->startQueued_; });
}

void World::RunUpdates() {
    // Components added during this pass update from the next frame on; sleepers are not looked at, and
    // one woken ahead of the walk is found by it.
    const std::size_t count = updaters_.size();
    ForEachBit(awakeUpdaters_, count, [this](std::size_t i) {
        Component* c = updaters_[i];
        if (c->started_ && c->enabled_ && c->live_) {
            c->Update();
        } else {
            // Not to be updated until it starts, is switched on or becomes live, and each says so.
            c->updateIdle_ = true;
            SetUpdateAwake(*c, false);
        }
    });
}

// ---- routines ----------------------------------------------------------------------------------------

std::size_t World::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

std::vector<std::string> World::StrayRoutineOwners() const {
    std::vector<std::string> owners;
    for (const auto& t : tasks_)
        if (!t->finished && !t->stopped && t->owner &&
            (t->owner->IsDestroyed() || !t->owner->gameObject().activeInHierarchy()))
            owners.push_back(t->owner->gameObject().name);
    return owners;
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root)
        return {};
    if (tearingDown_ || (owner && (owner->IsDestroyed() || !owner->gameObject().activeInHierarchy()))) {
        // A stopped component cannot run routines; the routine never starts and counts as ended.
        spdlog::debug("routine refused: {} is not active", owner ? owner->gameObject().name : "world");
        root.destroy();
        auto status = std::make_shared<detail::RoutineStatus>();
        status->ended = true;
        return RoutineHandle(status);
    }
    tasks_.push_back(std::make_unique<detail::Task>(*this, owner, root, nextTaskOrder_++));
    detail::Task& task = *tasks_.back();
    task.index = tasks_.size() - 1;
    SetBit(activeTasks_, task.index, true);
    if (owner)
        owner->routines_.push_back(&task);
    RoutineHandle handle(task.status);
    RunTask(task);
    return handle;
}

void World::StopCoroutine(const RoutineHandle& handle) {
    if (handle.status_ && handle.status_->task)
        StopTask(*handle.status_->task);
}

void World::WakeRoutine(const RoutineHandle& handle) {
    detail::Task* t = handle.status_ ? handle.status_->task : nullptr;
    if (!t || t->wait != detail::Task::Wait::Parked || t->finished || t->stopped)
        return;
    t->wait = detail::Task::Wait::Woken;
    SetTaskActive(*t, true);
    if (inDuePass_ && t->index > duePassAt_ && t->index < duePassEnd_)
        SetBit(dueTasks_, t->index, true);
}

void World::SetTaskActive(detail::Task& t, bool active) {
    if (t.index < tasks_.size() && tasks_[t.index].get() == &t)
        SetBit(activeTasks_, t.index, active);
}

void World::IndexTasks() {
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        tasks_[i]->index = i;
    Rebuild(activeTasks_, tasks_.size(),
            [this](std::size_t i) { return tasks_[i]->wait != detail::Task::Wait::Parked; });
}

void World::StopTask(detail::Task& t) {
    if (t.finished || t.stopped)
        return;
    t.stopped = true;
    // A routine stopped from inside itself goes on to its next suspension and is freed then.
    if (!t.running)
        FinishTask(t);
}

void World::FinishTask(detail::Task& t) {
    if (t.finished)
        return;
    t.finished = true;
    t.stack.DestroyAll();
    t.stack.clear();
    t.status->ended = true;
    t.status->task = nullptr;
    t.awaited.reset();
    if (t.owner) {
        auto& list = t.owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), &t), list.end());
        t.owner = nullptr;
    }
    taskEnded_ = true;
}

void World::RunTask(detail::Task& t) {
    t.running = true;
    t.lastRunFrame = time_.frameCount;
    std::exception_ptr error;
    while (!t.stopped && !t.stack.empty()) {
        Routine::Handle h = t.stack.back();
        t.wait = detail::Task::Wait::None;
        t.pushed = false;
        h.resume();
        if (h.done()) {
            std::exception_ptr e = h.promise().error;
            h.destroy();
            t.stack.pop_back();
            if (e) {
                if (t.stack.empty())
                    error = e;
                else
                    t.stack.back().promise().childError = e;
            }
            continue; // the parent goes on in the same step
        }
        if (t.pushed)
            continue; // a child was pushed: run its first step now
        break;        // suspended on a wait
    }
    t.running = false;
    if (t.stopped || t.stack.empty())
        FinishTask(t);
    if (error)
        std::rethrow_exception(error);
}

namespace {
// Whether a task's wait is over in the frame `time` describes; inlined into the scheduler's passes.
inline bool IsDueAt(const detail::Task& t, const TimeState& time) {
    using Wait = detail::Task::Wait;
    // Nearly every task waits for the next frame: its frame is told first.
    if (t.wait == Wait::Frame)
        return time.frameCount > t.waitFrame && !t.finished && !t.stopped && !t.running;
    if (t.finished || t.stopped || t.running)
        return false;
    switch (t.wait) {
    case Wait::ScaledTime:
        return time.frameCount > t.waitFrame && Time::Reached(time.time - t.waitStart, t.waitDuration);
    case Wait::RealTime:
        return time.frameCount > t.waitFrame &&
               Time::Reached(time.unscaledTime - t.waitStart, t.waitDuration);
    case Wait::Routine:
        return t.awaited->ended;
    case Wait::Woken:
        return true;
    case Wait::Frame: // told above
    case Wait::Parked:
    case Wait::None:
        return false;
    }
    return false;
}
} // namespace

void World::ResumeRoutines() {
    // Everything due at the start of the pass, in start order; parked routines are not looked at. A parked
    // routine woken during the pass ahead of the running one joins it.
    // Finished tasks are swept from the list at the end, when there are any: ended since the last pass
    // (stopped during the updates) or during this one.
    bool sweep = taskEnded_;
    const std::size_t count = tasks_.size();
    dueTasks_.assign((count + 63) / 64, 0);
    ForEachBit(activeTasks_, count, [&](std::size_t i) {
        const detail::Task& t = *tasks_[i];
        sweep = sweep || t.finished;
        if (IsDueAt(t, time_))
            dueTasks_[i / 64] |= std::uint64_t{1} << (i % 64);
    });
    taskEnded_ = false;
    {
        struct PassGuard {
            bool& flag;
            ~PassGuard() { flag = false; }
        } guard{inDuePass_};
        inDuePass_ = true;
        duePassEnd_ = count;
        ForEachBit(dueTasks_, count, [this](std::size_t i) {
            duePassAt_ = i;
            detail::Task& t = *tasks_[i];
            if (IsDueAt(t, time_))
                RunTask(t);
        });
    }
    std::vector<detail::Task*> due;
    due.swap(dueBuffer_);
    while (taskEnded_) {
        sweep = true;
        // Routines that ended during the pass release their waiters in the same frame, unless a waiter
        // already ran this frame.
        taskEnded_ = false;
        due.clear();
        const std::size_t n = tasks_.size();
        ForEachBit(activeTasks_, n, [&](std::size_t i) {
            detail::Task* t = tasks_[i].get();
            if (t->wait == detail::Task::Wait::Routine && t->lastRunFrame != time_.frameCount &&
                IsDueAt(*t, time_))
                due.push_back(t);
        });
        if (due.empty())
            break;
        for (detail::Task* t : due)
            if (IsDueAt(*t, time_))
                RunTask(*t);
    }
    sweep = sweep || taskEnded_;
    due.clear();
    dueBuffer_.swap(due);
    if (sweep) {
        std::erase_if(tasks_, [](const std::unique_ptr<detail::Task>& t) { return t->finished; });
        IndexTasks();
    }
}

} // namespace Engine
