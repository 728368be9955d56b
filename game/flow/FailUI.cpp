/*
 * Drives the fail screen with tweens. OnGameFailed brings in the header and the retry button, and
 * the retry action sends them away, puts both back in their starting pose and raises
 * OnLevelRetried. The handler listens only between OnEnable and OnDisable, and each path copes
 * with a missing widget.
 */
#include "game/flow/FailUI.h"

#include "engine/TransformTweens.h"
#include "engine/Tweens.h"
#include "game/core/EventManager.h"

namespace Orrinth::Scripts::UIRoots {

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

namespace {

engine::TweenHandle AnchorTo(engine::RectTransform* rt, engine::Vec2 to, float duration) {
    return engine::Tweens::To<engine::Vec2>([rt] { return rt->anchoredPosition(); },
                                            [rt](engine::Vec2 v) { rt->SetAnchoredPosition(v); },
                                            to, duration)
        ->SetLink(rt);
}

}  // namespace

void FailUI::OnEnable() {
    _subscriptions +=
        EventManager::OnGameFailed.Subscribe(Bind<&FailUI::OnGameFailedHandler>(this));
}

void FailUI::OnDisable() {
    _subscriptions.Release();
}

void FailUI::Start() {
    ResetUI();
}

void FailUI::ResetUI() {
    if (retryButton) retryButton->transform()->SetLocalScale(engine::Vec3(0, 0, 0));
    if (header) {
        header->transform()->SetLocalScale(engine::Vec3(0, 0, 0));
        header->SetAnchoredPosition(_headerStartPos);
    }
}

void FailUI::OnGameFailedHandler() {
    if (header) {
        engine::DOScale(header->transform(), 1.f, 0.1f);
        AnchorTo(header, _headerMidPos, 0.2f);
    }
    // The delay equals the header's 0.2 s slide, so the button grows once the header is in place.
    if (retryButton) engine::DOScale(retryButton->transform(), 1.f, 0.1f)->SetDelay(0.2f);
}

void FailUI::RetryButton() {
    if (retryButton) engine::DOScale(retryButton->transform(), 0.f, 0.1f);
    auto done = [this] {
        ResetUI();
        EventManager::OnLevelRetried.Raise();
    };
    // With no header there is no tween to wait for, so the reset and the retry event run at once.
    if (header)
        AnchorTo(header, _headerEndPos, 0.25f)->OnComplete(done);
    else
        done();
}

}  // namespace Orrinth::Scripts::UIRoots
