/*
 * Runs the clock and life cycle that tweens share: delay, loops, easing, callbacks and ending.
 * Time is held in _delayElapsed, _loop and _position, and subclasses turn the last two into values
 * in Apply. Advance adds frame time and fires callbacks, while Seek sets an absolute time
 * silently. EnsureCaptured reads the start values once, before they are first needed. A callback
 * can end the tween, so code that goes on after Fire has to check its result first.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"

namespace engine {

namespace {
// Frame deltas are floats summed in doubles; a loop that is this close to its end counts as
// ended, so a 1 s tween stepped 60 times by 1/60 s ends on the 60th frame.
constexpr double kEndTolerance = 1e-5;
// A huge delta (the app coming back from the background) skips whole loops past this many.
constexpr double kBulkLoops = 64;

double Sanitize(float seconds, const char* what) {
    // The comparison is negated so that NaN, which fails it, is rejected too; infinity needs the
    // second test.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warn(Format("tween %s %g is not a finite non-negative number; 0 used", what,
                         static_cast<double>(seconds)));
        return 0;
    }
    return static_cast<double>(seconds);
}
}  // namespace

Tween::Tween(float duration) : _duration(Sanitize(duration, "duration")) {}

Tween::~Tween() = default;

// ---- settings --------------------------------------------------------------------------

TweenHandle Tween::SetEase(Ease ease) {
    _ease = ease;
    // EasedProgress prefers a curve over _ease, so a curve left here would hide the new ease.
    _curve.reset();
    return shared_from_this();
}

TweenHandle Tween::SetEase(const AnimationCurve& curve) {
    // Keeps its own copy, so the caller's curve may change or go away without affecting the tween.
    _curve = std::make_shared<const AnimationCurve>(curve);
    return shared_from_this();
}

TweenHandle Tween::SetLoops(int loops, LoopType type) {
    // From here on _loops is -1 or at least 1. Other code relies on this: Endless() tests for a
    // negative, and _loops - 1 is the index of the last loop.
    _loops = loops < 0 ? -1 : std::max(loops, 1);
    _loopType = type;
    return shared_from_this();
}

TweenHandle Tween::SetDelay(float seconds) {
    _delay = Sanitize(seconds, "delay");
    return shared_from_this();
}

TweenHandle Tween::SetUpdate(bool ignoreTimeScale) {
    _ignoreTimeScale = ignoreTimeScale;
    return shared_from_this();
}

TweenHandle Tween::SetRelative(bool relative) {
    // Start values are read only once, so the flag has to be set before that. From() reads them at
    // once, so chain SetRelative before From.
    if (_captured)
        Log::Warn("SetRelative on a tween that has already started; ignored");
    else
        _relative = relative;
    return shared_from_this();
}

TweenHandle Tween::From() {
    if (_captured) {
        Log::Warn("From on a tween that has already started; ignored");
        return shared_from_this();
    }
    // Set before the capture, so that a subclass can see it in Capture.
    _from = true;
    EnsureCaptured();
    if (_captured) {
        _seeking = true;
        Apply(0, 0);
        _seeking = false;
    }
    return shared_from_this();
}

TweenHandle Tween::SetLink(const Lifetime* owner) {
    // LinkAlive reads the token, while TweenManager compares the raw pointer to find tweens by
    // owner. A target set earlier is kept.
    _link = owner ? owner->Life() : nullptr;
    _linkObject = owner;
    if (!_target) _target = owner;
    return shared_from_this();
}

TweenHandle Tween::SetTarget(const void* id) {
    _target = id;
    return shared_from_this();
}

TweenHandle Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return shared_from_this();
}

TweenHandle Tween::OnStart(TweenCallback cb) {
    _onStart = std::move(cb);
    return shared_from_this();
}
TweenHandle Tween::OnUpdate(TweenCallback cb) {
    _onUpdate = std::move(cb);
    return shared_from_this();
}
TweenHandle Tween::OnStepComplete(TweenCallback cb) {
    _onStepComplete = std::move(cb);
    return shared_from_this();
}
TweenHandle Tween::OnComplete(TweenCallback cb) {
    _onComplete = std::move(cb);
    return shared_from_this();
}
TweenHandle Tween::OnKill(TweenCallback cb) {
    _onKill = std::move(cb);
    return shared_from_this();
}

// ---- control ---------------------------------------------------------------------------

bool Tween::Controllable(const char* what) const {
    // A nested tween is refused with a warning, a dead one silently, so a repeated Kill does
    // nothing.
    if (_nested) {
        Log::Warn(Format("%s on a tween inside a sequence; control the sequence instead", what));
        return false;
    }
    return !_dead;
}

void Tween::Kill(bool complete) {
    if (!Controllable("Kill")) return;
    if (!LinkAlive()) {
        Die(false);
        return;
    }
    // With auto-kill, Complete has usually ended the tween already and Die returns at once.
    // Otherwise Die ends it here, even if OnComplete restarted it.
    if (complete && _state != TweenState::Completed) Complete();
    Die(true);
}

void Tween::Complete() {
    if (!Controllable("Complete") || _state == TweenState::Completed) return;
    if (!LinkAlive()) {
        Die(false);
        return;
    }
    // Keep this tween alive through its own callbacks even if the last handle goes.
    TweenHandle self = shared_from_this();
    _delayElapsed = _delay;
    EnsureCaptured();
    if (!_started) {
        _started = true;
        if (!Fire(_onStart)) return;
    }
    // The last loop decides the end value. With 2 yoyo loops _loop becomes 1, Directed turns
    // position _duration into 0, and the tween ends back at its start.
    if (!Endless()) _loop = _loops - 1;
    _position = _duration;
    Apply(_position, _loop);
    if (!Fire(_onUpdate) || !Fire(_onStepComplete)) return;
    Finish();
}

void Tween::Pause() {
    if (Controllable("Pause") && _state == TweenState::Playing) _state = TweenState::Paused;
}

void Tween::Play() {
    // A completed tween stays completed here; Restart is what plays it again.
    if (Controllable("Play") && _state == TweenState::Paused) _state = TweenState::Playing;
}

// _started and _captured are left alone, so a replay uses the same start values and does not fire
// OnStart a second time.
void Tween::Rewind() {
    if (!Controllable("Rewind")) return;
    _delayElapsed = 0;
    _position = 0;
    _loop = 0;
    if (_captured && LinkAlive()) {
        _seeking = true;
        Apply(0, 0);
        _seeking = false;
    }
    OnRewind();
    _state = TweenState::Paused;
}

void Tween::Restart() {
    if (!Controllable("Restart")) return;
    Rewind();
    _state = TweenState::Playing;
}

void Tween::Goto(float time, bool andPlay) {
    if (!Controllable("Goto")) return;
    // Negative, NaN and infinite times all become 0, the moment the delay ends.
    const double t = std::isfinite(time) && time > 0 ? static_cast<double>(time) : 0;
    // With 3 loops of 1 s, Goto(3) goes through Complete, which does fire callbacks, while
    // Goto(2.5) seeks silently to loop 2, position 0.5.
    if (!Endless() && t >= _duration * _loops - kEndTolerance) {
        Complete();
        return;
    }
    Seek(_delay + t);
    _state = andPlay ? TweenState::Playing : TweenState::Paused;
}

// ---- queries ---------------------------------------------------------------------------

float Tween::Elapsed(bool includeLoops) const {
    // A finished tween stays at the end of its last loop, so 3 loops of 1 s give 2 * 1 + 1 = 3.
    const double t = includeLoops ? static_cast<double>(_loop) * _duration + _position : _position;
    return static_cast<float>(t);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(_duration);
    if (Endless()) return std::numeric_limits<float>::infinity();
    return static_cast<float>(_duration * _loops);
}

double Tween::LocalTime() const {
    // Same time line as Seek's argument: delay 0.5, loop 2 of 1 s and position 0.25 give 2.75.
    return _delayElapsed + static_cast<double>(_loop) * _duration + _position;
}

double Tween::Span() const {
    return _delay + _duration * (Endless() ? 1 : _loops);
}

// ---- helpers for subclasses -------------------------------------------------------------

double Tween::Directed(double position, long long loop) const {
    // Loops count from 0, so the odd ones run backwards: in loop 1 of a 2 s tween, position 0.5
    // becomes 1.5.
    if (_loopType == LoopType::Yoyo && (loop % 2) == 1) return _duration - position;
    return position;
}

float Tween::EasedProgress(double position, long long loop) const {
    // A zero-length tween is at its end by definition, which also avoids dividing by zero. Only
    // the input is clamped; the eased result may leave 0..1.
    const double p = _duration > 0 ? Directed(position, loop) / _duration : 1.0;
    const float t = static_cast<float>(std::clamp(p, 0.0, 1.0));
    if (_curve) return _curve->Evaluate(t);
    return Evaluate(_ease, t);
}

bool Tween::Fire(const TweenCallback& cb) {
    if (cb) {
        // A copy, so the callback may replace or clear itself.
        TweenCallback call = cb;
        call();
    }
    return !_dead;
}

// ---- stepping --------------------------------------------------------------------------

void Tween::EnsureCaptured() {
    // With a dead link nothing is read, so Capture is not run for a destroyed object.
    if (_captured || !LinkAlive()) return;
    _captured = true;
    Capture();
}

void Tween::Advance(double dt) {
    if (!Running()) return;
    if (!LinkAlive()) {
        Die(false);
        return;
    }
    TweenHandle self = shared_from_this();
    _updatedOnce = true;
    if (_delayElapsed < _delay) {
        const double need = _delay - _delayElapsed;
        if (dt < need - kEndTolerance) {
            _delayElapsed += dt;
            return;
        }
        // Time left over from the delay goes into the first loop: with 0.1 s still to wait and a
        // frame of 0.25 s, the tween starts 0.15 s in.
        dt = std::max(0.0, dt - need);
        _delayElapsed = _delay;
    }
    if (!_started) {
        EnsureCaptured();
        _started = true;
        // If OnStart pauses the tween, the rest of this frame's time is dropped and no value is
        // applied yet.
        if (!Fire(_onStart) || !Running()) return;
    }
    if (_duration <= 0) {
        // An instant tween (a delayed call, a set) ends the frame it starts.
        if (!Endless()) _loop = _loops - 1;
        _position = 0;
        Apply(0, _loop);
        if (!Fire(_onUpdate) || !Fire(_onStepComplete)) return;
        Finish();
        return;
    }
    _position += dt;
    while (_position >= _duration - kEndTolerance) {
        const bool last = !Endless() && _loop + 1 >= _loops;
        if (last) {
            _position = _duration;
            Apply(_position, _loop);
            if (!Fire(_onUpdate) || !Fire(_onStepComplete)) return;
            Finish();
            return;
        }
        // The overshoot moves to the next loop, so no time is lost: position 1.2 in a 1 s loop
        // carries 0.2. It is held at 0 because the tolerance can end a loop slightly early.
        const double carry = std::max(0.0, _position - _duration);
        _position = _duration;
        Apply(_position, _loop);
        if (!Fire(_onStepComplete) || !Running()) return;
        ++_loop;
        _position = carry;
        if (_position >= kBulkLoops * _duration) {
            // Skipped loops get neither Apply nor OnStepComplete. With 1 s loops and 199 s left,
            // 198 are skipped and the last second runs through the while loop as usual. A finite
            // tween stops skipping at its last loop, so its ending still runs in full.
            long long skip = static_cast<long long>(_position / _duration) - 1;
            if (!Endless()) skip = std::min(skip, static_cast<long long>(_loops) - 1 - _loop);
            if (skip > 0) {
                _loop += skip;
                _position -= static_cast<double>(skip) * _duration;
            }
        }
    }
    Apply(_position, _loop);
    // Fires once per frame, however many loops the frame passed.
    Fire(_onUpdate);
}

// Takes a time that includes the delay and may go backwards. Unlike Advance it fires no callbacks,
// and it moves _state to or from Completed to match the new time.
void Tween::Seek(double local) {
    if (_dead) return;
    if (!LinkAlive()) {
        Die(false);
        return;
    }
    _seeking = true;
    if (local < _delay) {
        _delayElapsed = std::max(0.0, local);
        _loop = 0;
        _position = 0;
        // Without captured values there is no start to show, and EasedProgress would give a
        // zero-length tween its end value while it is still waiting.
        if (_captured && _duration > 0) Apply(0, 0);
        if (_state == TweenState::Completed) _state = TweenState::Playing;
        _seeking = false;
        return;
    }
    _delayElapsed = _delay;
    EnsureCaptured();
    const double rest = local - _delay;
    bool atEnd = false;
    if (_duration <= 0) {
        _loop = Endless() ? 0 : _loops - 1;
        _position = 0;
        // At exactly the end of the delay a zero-length tween is not yet applied; any later time
        // completes it.
        atEnd = rest > 0;
        if (atEnd) Apply(0, _loop);
    } else {
        // For 3 loops of 1 s, rest 2.25 gives loop 2, position 0.25. Rest 3 would give loop 3,
        // which does not exist, so it becomes the end of loop 2.
        long long loop = static_cast<long long>(std::floor(rest / _duration));
        double position = rest - static_cast<double>(loop) * _duration;
        if (!Endless() && loop >= _loops) {
            loop = _loops - 1;
            position = _duration;
        }
        _loop = loop;
        _position = position;
        atEnd = !Endless() && loop == _loops - 1 && position >= _duration - kEndTolerance;
        Apply(_position, _loop);
    }
    if (atEnd)
        _state = TweenState::Completed;
    else if (_state == TweenState::Completed)
        _state = TweenState::Playing;
    _seeking = false;
}

void Tween::Finish() {
    _state = TweenState::Completed;
    // OnComplete may kill the tween, and then there is nothing left to do.
    if (!Fire(_onComplete)) return;
    // OnComplete may have restarted the tween; then it lives on.
    if (_autoKill && !_nested && _state == TweenState::Completed) Die(true);
}

void Tween::Die(bool fireKill) {
    if (_dead) return;
    // Set before OnKill runs, so a Kill from inside that callback returns at once.
    _dead = true;
    // Completed is kept, so IsComplete() stays true after an auto-kill.
    if (_state != TweenState::Completed) _state = TweenState::Killed;
    if (fireKill && LinkAlive() && _onKill) {
        TweenCallback call = _onKill;
        call();
    }
    // Frees whatever the callbacks captured, even if the game still holds a handle to the tween.
    _onStart = _onUpdate = _onStepComplete = _onComplete = _onKill = nullptr;
    Release();
}

}  // namespace engine
