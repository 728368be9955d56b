#pragma once
// Tweens: values that move from where they are to a target over time, with easing, loops,
// delays and callbacks. Including this header gives the whole library (Tweens factories,
// Sequence, transform tweens).
//
// Ownership: the runtime's TweenManager owns every running tween; the game keeps a
// TweenHandle (a shared pointer) only to control or query it. Dropping the handle does not
// stop the tween. A tween ends when it completes (and then leaves the manager unless
// SetAutoKill(false)), when it is killed, or when the object it is linked to is destroyed.
//
// States: Playing -> Paused <-> Playing -> Completed; Killed from any of them. IsActive() is
// false once the tween has left the manager (killed, or completed with auto-kill).
//
// Frame: the manager advances tweens once per frame, after routines and before LateUpdate.
// Callbacks may start, kill, pause or restart any tween, including their own: a tween started
// inside a callback is updated from the next frame on, a killed one is skipped at once and
// removed after the pass.
//
// Links: a tween linked to a scene object (SetLink; every transform tween links to its
// GameObject) is killed silently the first time it runs after the object was destroyed. Its
// callbacks, OnKill included, are then never called, because they usually reach into that
// object.
//
// Settings (ease, loops, delay, link, relative, From) are meant to be chained right after the
// factory call, before the tween's first frame.
#include <functional>
#include <memory>

#include "engine/AnimationCurve.h"
#include "engine/Ease.h"
#include "engine/Lifetime.h"
#include "engine/TweenManager.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop plays backwards
    Incremental,  // each loop continues from the previous loop's end
};

enum class TweenState { Playing, Paused, Completed, Killed };

class Tween;
using TweenHandle = std::shared_ptr<Tween>;
using TweenCallback = std::function<void()>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- settings ----------------------------------------------------------------------
    /// Sets the easing curve (Unset means the default, OutQuad). Sequences ignore it.
    TweenHandle SetEase(Ease ease);
    /// Eases with a designer curve evaluated over progress 0..1.
    TweenHandle SetEase(const AnimationCurve& curve);
    /// Plays `loops` times (-1 or any negative: endlessly; 0 counts as 1).
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Waits `seconds` before starting (and again after Restart).
    TweenHandle SetDelay(float seconds);
    /// true: runs on real time, unaffected by the time scale.
    TweenHandle SetUpdate(bool ignoreTimeScale);
    /// The end value is an offset from the start value.
    TweenHandle SetRelative(bool relative = true);
    /// Plays from the given value to the current one; the given value is applied at once.
    TweenHandle From();
    /// Kills the tween when `owner` is destroyed; also makes `owner` its target for Kill.
    TweenHandle SetLink(const Lifetime* owner);
    /// An id for Tweens::Kill(target) (a transform, a component, any pointer).
    TweenHandle SetTarget(const void* id);
    /// false: a completed tween stays in the manager so it can be restarted.
    TweenHandle SetAutoKill(bool autoKill);

    // ---- callbacks ---------------------------------------------------------------------
    /// Called once, when the tween first starts after its delay.
    TweenHandle OnStart(TweenCallback cb);
    /// Called every frame the tween moves.
    TweenHandle OnUpdate(TweenCallback cb);
    /// Called at the end of every loop.
    TweenHandle OnStepComplete(TweenCallback cb);
    /// Called once when the last loop ends (also by Complete and Kill(true)).
    TweenHandle OnComplete(TweenCallback cb);
    /// Called once when the tween leaves the manager (killed, or completed with auto-kill).
    TweenHandle OnKill(TweenCallback cb);

    // ---- control -----------------------------------------------------------------------
    /// Stops the tween for good; with `complete`, first jumps to the end and calls
    /// OnComplete. Killing a tween that has already ended does nothing.
    void Kill(bool complete = false);
    /// Jumps to the end value and completes. An endless tween finishes its current loop.
    void Complete();
    /// Holds the tween where it is.
    void Pause();
    /// Resumes a paused tween.
    void Play();
    /// Goes back to the start (delay included) and plays.
    void Restart();
    /// Goes back to the start (delay included) and pauses.
    void Rewind();
    /// Jumps to `time` seconds after the delay (loops included) without calling callbacks;
    /// reaching the end completes the tween.
    void Goto(float time, bool andPlay = false);

    // ---- queries -----------------------------------------------------------------------
    TweenState state() const { return _state; }
    /// Still held by the manager (or a sequence): not killed, not auto-killed.
    bool IsActive() const { return !_dead; }
    /// Active and moving.
    bool IsPlaying() const { return !_dead && _state == TweenState::Playing; }
    /// Has reached its end.
    bool IsComplete() const { return _state == TweenState::Completed; }
    /// Seconds played after the delay (all loops, or the current loop only).
    float Elapsed(bool includeLoops = true) const;
    /// Seconds of all loops (infinity when endless) or of one loop.
    float Duration(bool includeLoops = true) const;
    /// Loops finished so far.
    long long CompletedLoops() const { return _loop; }
    float delay() const { return static_cast<float>(_delay); }
    bool ignoreTimeScale() const { return _ignoreTimeScale; }
    const void* target() const { return _target; }
    /// Whether this tween was added to a sequence (the sequence then drives it).
    bool isNested() const { return _nested; }

protected:
    explicit Tween(float duration);

    /// Reads the start values; called once, when the tween first starts (or at From()).
    virtual void Capture() {}
    /// Applies the state at `position` seconds into loop number `loop`.
    virtual void Apply(double position, long long loop) = 0;
    /// Called by Rewind after the start state has been applied.
    virtual void OnRewind() {}
    /// Drops what the tween holds (getters, setters, children) once it has ended.
    virtual void Release() {}

    /// Position within the loop after the yoyo direction is taken into account.
    double Directed(double position, long long loop) const;
    /// Eased progress 0..1 (beyond for overshooting eases) at a loop position.
    float EasedProgress(double position, long long loop) const;
    /// Whether the linked object (if any) is still alive.
    bool LinkAlive() const { return !_link || _link->alive; }
    /// true while a silent jump (Goto, Rewind) applies values: no callbacks.
    bool Seeking() const { return _seeking; }
    bool Captured() const { return _captured; }
    bool Dead() const { return _dead; }
    bool Updated() const { return _updatedOnce; }
    /// Calls a callback of this tween; returns false when the tween ended inside it.
    bool Fire(const TweenCallback& cb);

    double _duration = 0;
    int _loops = 1;  // -1: endless
    LoopType _loopType = LoopType::Restart;
    bool _relative = false;
    bool _from = false;

private:
    friend class TweenManager;
    friend class Sequence;

    void EnsureCaptured();
    void Advance(double dt);
    void Seek(double localTime);
    void Finish();
    void Die(bool fireKill);
    bool Running() const { return !_dead && _state == TweenState::Playing; }
    bool Endless() const { return _loops < 0; }
    /// Delay plus played time.
    double LocalTime() const;
    /// Delay plus all loops (one loop when endless).
    double Span() const;
    bool Controllable(const char* what) const;

    TweenState _state = TweenState::Playing;
    Ease _ease = Ease::Unset;
    std::shared_ptr<const AnimationCurve> _curve;
    double _delay = 0;
    double _delayElapsed = 0;
    double _position = 0;  // seconds into the current loop
    long long _loop = 0;   // loops completed
    bool _ignoreTimeScale = false;
    bool _autoKill = true;
    bool _captured = false;
    bool _started = false;  // OnStart has been called
    bool _updatedOnce = false;
    bool _seeking = false;
    bool _dead = false;
    bool _nested = false;
    LifeToken _link;
    const void* _linkObject = nullptr;
    const void* _target = nullptr;
    TweenCallback _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;
};

}  // namespace engine

#include "engine/Sequence.h"
#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
