#pragma once
// A timed routine: a C++20 coroutine that pauses with `co_await Wait(seconds)` on scaled
// game time. A Routine does nothing until handed to a RoutineRunner, which runs it at
// once up to its first wait. Never capture by reference in a coroutine lambda: the
// routine outlives its caller's stack frame. Pass values or use member routines.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

class Routine {
public:
    struct promise_type {
        double wakeTime = 0.0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        /// Frames up to 1 KiB are kept on a free list per 64-byte size class and reused, so
        /// routines started again and again (a miner's dig, a pop-up's life) stop allocating
        /// once the list has grown. Main thread only, like every routine.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (the runner takes it).
    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return static_cast<bool>(m_handle); }

private:
    Handle m_handle;
};

/// Awaitable pause of `seconds` of game time; ends on the first frame at or past it.
struct Wait {
    explicit Wait(float waitSeconds) : seconds(waitSeconds) {}
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
