#pragma once
// Timed routines: C++20 coroutines owned by a component and stepped once per frame.
//
//   engine::Routine Blink() {
//       while (true) { Toggle(); co_await engine::WaitForSeconds{0.5f}; }
//   }
//   _blink = StartCoroutine(Blink());     // runs to its first co_await at once
//   StopCoroutine(_blink);                // or it stops when the component is deactivated
//
// A routine may co_await another Routine; the caller resumes when the inner one finishes, in
// the same frame.
// Routines waiting on a frame or on seconds resume after Update; EndOfFrame resumes after
// drawing. Deactivating the owner's object stops its routines; disabling the component does not.
#include <exception>
#include <functional>
#include <memory>

#include "engine/Coroutine.h"

namespace engine {

class Component;

enum class RoutineWait { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

/// The scheduler's record of one running routine (shared by all its nested frames).
struct RoutineState {
    Component* owner = nullptr;
    coro::coroutine_handle<> root;
    coro::coroutine_handle<> leaf;  // the innermost frame, the one to resume
    RoutineWait wait = RoutineWait::None;
    double until = 0;     // time to resume at, for the seconds waits
    long long frame = 0;  // frame in which the wait began
    std::function<bool()> predicate;
    bool done = false;
    bool stopped = false;
    bool running = false;    // inside resume(); destruction waits until it returns
    bool resumeNow = false;  // the leaf changed inside this resume and runs on at once
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // A finished inner routine hands control back to its caller through the scheduler
        // (no symmetric transfer: the web target has no tail calls), within the same frame.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (!p.state) return;
                if (p.continuation) {
                    p.state->leaf = p.continuation;
                    p.state->resumeNow = true;
                } else {
                    p.state->done = true;
                }
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives the frame to the scheduler.
    Handle Release() {
        Handle h = _h;
        _h = {};
        return h;
    }

    // Awaiting a routine from inside another runs it as a nested step.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    Handle _h;
};

/// Handle to a started routine; stopping an ended routine does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
    /// Whether the routine is still running (not finished and not stopped).
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::weak_ptr<RoutineState> state() const { return _state; }

private:
    std::weak_ptr<RoutineState> _state;
};

namespace detail {
RoutineState* StateOf(coro::coroutine_handle<Routine::promise_type> h);
void BeginWait(RoutineState* s, RoutineWait w, double until);
double ScaledNow();
double RealNow();
}  // namespace detail

/// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(detail::StateOf(h), RoutineWait::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled game time have passed.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(detail::StateOf(h), RoutineWait::ScaledSeconds,
                          detail::ScaledNow() + static_cast<double>(seconds));
    }
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(detail::StateOf(h), RoutineWait::RealSeconds,
                          detail::RealNow() + static_cast<double>(seconds));
    }
    void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        detail::BeginWait(detail::StateOf(h), RoutineWait::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

/// Resumes in the first frame in which `predicate` returns true (checked after Update).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
        RoutineState* s = detail::StateOf(h);
        detail::BeginWait(s, RoutineWait::Until, 0);
        if (s) s->predicate = predicate;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
