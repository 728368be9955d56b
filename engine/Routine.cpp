/*
 * Owns coroutine frames and links a nested routine to the one awaiting it: both share one
 * scheduler record, whose leaf names the frame to resume.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        // Emptying the source leaves a single owner, so the frame is destroyed only once.
        o._h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
    auto& child = _h.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) {
        child.state->leaf = _h;
        child.state->resumeNow = true;  // the scheduler runs the inner routine now
    }
}

void Routine::await_resume() {
    // An exception that ended the inner routine was stored in its promise and surfaces here, at
    // the caller's co_await.
    if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    return s && !s->done && !s->stopped;
}

namespace detail {

RoutineState* StateOf(coro::coroutine_handle<Routine::promise_type> h) {
    return h.promise().state;
}

void BeginWait(RoutineState* s, RoutineWait w, double until) {
    if (!s) return;
    s->wait = w;
    s->until = until;
    s->frame = Engine::Current().time.frameCount;
    s->predicate = nullptr;
}

double ScaledNow() {
    return Engine::Current().time.time;
}
double RealNow() {
    return Engine::Current().time.unscaledTime;
}

}  // namespace detail
}  // namespace engine
