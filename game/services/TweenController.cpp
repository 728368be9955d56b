/*
 * Builds one looping tween sequence in Start, shaped by the type, and ties it to the component's
 * enabled state. Disabling rewinds the sequence and enabling restarts it, so the animation begins
 * afresh instead of continuing midway. Both do nothing while no sequence exists, as when OnEnable
 * runs before Start.
 */
#include "game/services/TweenController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tweens.h"

void TweenController::Start() {
    engine::Transform* t = transform();
    _sequence = engine::Tweens::Sequence();
    switch (type) {
        case SequenceType::Rotating:
            // A strength of 10 swings to 10 degrees, then to -10, then back to 0, so each loop
            // ends upright.
            _sequence->Append(engine::DORotate(t, engine::Vec3(0, 0, strength), kStepSeconds));
            _sequence->Append(engine::DORotate(t, engine::Vec3(0, 0, -strength), kStepSeconds));
            _sequence->Append(engine::DORotate(t, engine::Vec3(0, 0, 0), kStepSeconds));
            break;
        case SequenceType::Scaling:
            // Strength counts in quarters of full size: 5 gives a scale of 1.25, while 4 gives 1
            // and no visible change.
            _sequence->Append(engine::DOScale(t, strength * 0.25f, kStepSeconds));
            _sequence->Append(engine::DOScale(t, 1.f, kStepSeconds));
            break;
        case SequenceType::Bubble:
            _sequence->Append(engine::DOScale(t, strength * 0.25f, kBubbleSeconds)
                                  ->SetEase(engine::Ease::OutElastic));
            _sequence->Append(
                engine::DOScale(t, 1.f, kStepSeconds)->SetEase(engine::Ease::OutExpo));
            break;
    }
    const float pause =
        engine::Random::Range(tweenInterval - kIntervalSpread, tweenInterval + kIntervalSpread);
    // The random pause is drawn once and repeats in each loop; the floor of 0 covers an interval
    // smaller than the spread.
    _sequence->AppendInterval(std::max(0.f, pause));
    _sequence->SetLoops(kLoops, engine::LoopType::Restart);
    // Keeps the sequence usable after its loops finish, since ResumeTween restarts this same
    // handle.
    _sequence->SetAutoKill(false);
    _sequence->SetLink(this);
    // A controller switched off before its first frame starts held.
    if (!isActiveAndEnabled()) PauseTween();
}

void TweenController::OnEnable() {
    ResumeTween();
}

void TweenController::OnDisable() {
    PauseTween();
}

void TweenController::OnDestroy() {
    if (_sequence) _sequence->Kill();
}

void TweenController::PauseTween() {
    if (_sequence) _sequence->Rewind();
}

void TweenController::ResumeTween() {
    if (_sequence) _sequence->Restart();
}
