#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class World;

namespace detail {
class Task;
struct RoutineStatus;
} // namespace detail

// A step-wise routine: a C++20 coroutine that the world's scheduler resumes frame by frame.
// A Routine does nothing until it is started (Component::StartCoroutine) or awaited by another routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::Task* task = nullptr;
        std::exception_ptr error;      // thrown inside this routine
        std::exception_ptr childError; // thrown by an awaited child, rethrown where it was awaited

        Routine get_return_object() noexcept { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }

    // `co_await child` runs the child to its end as part of the awaiting routine: it starts at once, is
    // resumed by the scheduler as the parent would be, and the parent goes on in the frame the child ends.
    struct ChildAwaiter {
        Handle child;
        Handle parent{};
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle awaiting);
        void await_resume();
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{std::exchange(handle_, {})}; }

    Handle Release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
struct RoutineStatus {
    bool ended = false;
    Task* task = nullptr;
};
} // namespace detail

// A started routine. Awaiting it waits until it ends; a stopped routine counts as ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineStatus> status) : status_(std::move(status)) {}

    bool IsRunning() const { return status_ && !status_->ended; }
    bool IsEnded() const { return !IsRunning(); }
    explicit operator bool() const { return static_cast<bool>(status_); }
    bool operator==(const RoutineHandle& o) const { return status_ == o.status_; }

    struct Awaiter {
        const RoutineHandle* handle;
        bool await_ready() const noexcept { return handle->IsEnded(); }
        void await_suspend(Routine::Handle awaiting) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return Awaiter{this}; }

private:
    friend class World;
    std::shared_ptr<detail::RoutineStatus> status_;
};

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    inline void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Waits until the routine is woken (World::WakeRoutine): for a routine with nothing to do until something
// it reads changes, instead of looking again every frame. Woken before its turn in a frame's pass of
// routines (start order), it goes on in that pass; woken after its turn, in the next frame.
struct UntilWoken {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time: due at the first frame whose scaled time since the wait began is at
// least `seconds`. Stands still while the time scale is 0.
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// The same as Seconds in unscaled time: runs on while the game is paused.
struct RealSeconds {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Goes on once the predicate holds; checked at once and then once per frame.
Routine WaitUntil(std::function<bool()> predicate);
// Goes on once the predicate no longer holds; checked at once and then once per frame.
Routine WaitWhile(std::function<bool()> predicate);

namespace detail {

// A routine and the children it awaits, innermost last. The first two are kept in place: the scheduler
// reads the innermost for every resume, and a routine rarely awaits deeper.
class RoutineStack {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    Routine::Handle operator[](std::size_t i) const {
        return i < kInPlace ? inPlace_[i] : more_[i - kInPlace];
    }
    Routine::Handle back() const { return (*this)[size_ - 1]; }
    void push_back(Routine::Handle h) {
        if (size_ < kInPlace)
            inPlace_[size_] = h;
        else
            more_.push_back(h);
        ++size_;
    }
    void pop_back() {
        --size_;
        if (size_ >= kInPlace)
            more_.pop_back();
    }
    void clear() {
        size_ = 0;
        more_.clear();
    }
    // Frees every frame, innermost first.
    void DestroyAll() {
        for (std::size_t i = size_; i-- > 0;)
            (*this)[i].destroy();
    }

private:
    static constexpr std::size_t kInPlace = 2;
    Routine::Handle inPlace_[kInPlace];
    std::size_t size_ = 0;
    std::vector<Routine::Handle> more_;
};

// One started routine with the stack of children it is running. Owned by the world's scheduler. What every
// frame's pass reads comes first, together in the task's first bytes.
class Task {
public:
    enum class Wait { None, Frame, ScaledTime, RealTime, Routine, Parked, Woken };

    Task(World& world, Component* owner, Routine::Handle root, std::uint64_t order);
    ~Task();

    Wait wait = Wait::None;
    bool running = false;
    bool pushed = false;
    bool stopped = false;
    bool finished = false;
    std::int64_t waitFrame = 0;
    std::int64_t lastRunFrame = -1;
    std::size_t index = 0; // where it stands in the world's list of tasks
    RoutineStack stack;

    World& world;
    const std::int64_t& frameCount; // the world's, read by every wait
    Component* owner;
    std::uint64_t order;
    std::shared_ptr<RoutineStatus> status;

    double waitStart = 0;
    double waitDuration = 0;
    std::shared_ptr<RoutineStatus> awaited;

    // Inline: nearly every routine of the board waits for the next frame, every frame.
    void WaitFrame() {
        wait = Wait::Frame;
        waitFrame = frameCount;
    }
    void WaitScaled(double seconds);
    void WaitReal(double seconds);
    void WaitRoutine(std::shared_ptr<RoutineStatus> other);
    void Park();
    void Push(Routine::Handle child);
};

} // namespace detail

void NextFrame::await_suspend(Routine::Handle awaiting) const {
    awaiting.promise().task->WaitFrame();
}

} // namespace Engine
