/*
 * Plays a two-stage tween: the object rises, the end of that rise starts the character's walk, and
 * the end of the walk deactivates the object. Start runs it at full length, and a lift-off runs it
 * again at a tenth of that.
 */
#include "game/garage/Elevator.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformTweens.h"
#include "game/core/EventManager.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void Elevator::OnEnable() {
    _subscriptions += EventManager::OnLiftOff.Subscribe(Bind<&Elevator::OnLiftOffHandler>(this));
}

void Elevator::OnDisable() {
    _subscriptions.Release();
    if (_tween) _tween->Kill();
    if (_walk) _walk->Kill();
}

void Elevator::Start() {
    if (!character && characterAnimator) character = characterAnimator->transform();
    // Fixed once as an absolute local height, so a second Rise begun partway up still ends at the
    // same place.
    target = transform()->localPosition().y + kRise;
    Rise(1);
}

void Elevator::Rise(float d) {
    if (_tween) _tween->Kill();
    if (_walk) _walk->Kill();
    _tween = engine::DOLocalMoveY(transform(), target, 1.5f * d);
    _tween->OnComplete([this, d] {
        if (characterAnimator) characterAnimator->SetTrigger("Walk");
        if (!character) {
            gameObject()->SetActive(false);
            return;
        }
        _walk = engine::DOLocalMoveX(character, kWalkTo, 4 * d);
        _walk->OnComplete([this] { gameObject()->SetActive(false); });
    });
}

void Elevator::OnLiftOffHandler() {
    // Hide the intro quickly when the player launches before it has ended.
    if (!gameObject()->activeSelf()) return;
    // With d = 0.1 the rise takes 0.15 s and the walk 0.4 s.
    Rise(0.1f);
}
