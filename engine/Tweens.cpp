/*
 * Forwards the static tween calls to the manager of the current engine. Register puts the handle
 * in the manager's list and returns the same one, so settings chained after a factory still reach
 * the listed tween.
 */
#include "engine/Tweens.h"

#include "engine/Engine.h"

namespace engine {

namespace {
// A tween with nothing to do: the body of delayed calls.
class CallTween : public Tween {
public:
    CallTween() : Tween(0) {}

protected:
    void Apply(double, long long) override {}
};
}  // namespace

TweenHandle Tweens::Register(TweenHandle tween) {
    Engine::Current().tweens().Add(tween);
    return tween;
}

TweenHandle Tweens::Dead() {
    // Killed before the caller sees it and not registered, so it needs no current engine.
    TweenHandle t = std::make_shared<CallTween>();
    t->Kill();
    return t;
}

TweenHandle Tweens::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    TweenHandle t = Register(std::make_shared<CallTween>());
    // The tween itself lasts 0 seconds, so the delay is the whole wait.
    t->SetDelay(delay);
    t->SetUpdate(ignoreTimeScale);
    t->OnComplete(std::move(callback));
    return t;
}

SequenceHandle Tweens::Sequence() {
    auto s = std::make_shared<engine::Sequence>();
    Register(s);
    return s;
}

int Tweens::Kill(const void* target, bool complete) {
    return Engine::Current().tweens().Kill(target, complete);
}

void Tweens::KillAll(bool complete) {
    Engine::Current().tweens().KillAll(complete);
}

bool Tweens::IsTweening(const void* target) {
    return Engine::Current().tweens().IsTweening(target);
}

}  // namespace engine
