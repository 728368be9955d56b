/*
 * Connects a settings toggle to its shared setting: a touch inverts the value, redraws picture and
 * label, then raises OnSettingsToggled. Saving waits for OnSettingsPopupClosed, so several flips
 * in one visit cost a single write per toggle.
 */
#include "game/services/SettingsToggleController.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/services/SettingsBoolElement.h"

using Orrinth::Core::Bind;
using Orrinth::Manager::EventManager;

void SettingsToggleController::Start() {
    if (!element) {
        engine::Log::Warn(gameObject()->Path() +
                          ": settings toggle without a setting; it does nothing");
        return;
    }
    ShowState();
    // Announces the loaded value once at start, so that listeners already subscribed adopt the
    // saved state without a touch.
    element->SendCurrentEvent();
    // Kept for the toggle's whole life: the popup closes while the toggle is hidden.
    _subscriptions += EventManager::OnSettingsPopupClosed.Subscribe(
        Bind<&SettingsToggleController::OnSettingsPopupClosedHandler>(this));
    _subscribed = true;
}

void SettingsToggleController::OnDestroy() {
    // Start returns before subscribing when no setting is assigned, so there may be nothing to
    // release.
    if (!_subscribed) return;
    _subscriptions.Release();
    _subscribed = false;
}

void SettingsToggleController::OnTouchOccured() {
    if (!element) return;
    element->InvertValue();
    ShowState();
    EventManager::OnSettingsToggled.Raise();
}

void SettingsToggleController::OnSettingsPopupClosedHandler() {
    if (element) element->PersistValue();
}

void SettingsToggleController::ShowState() {
    if (!element) return;
    if (activeImage) activeImage->sprite = element->GetSprite();
    if (!stateText) return;
    const bool on = element->currentValue;
    stateText->text = Strings::Get(on ? onText : offText);
    stateText->color = on ? onTextColor : offTextColor;
    // Only x changes; the label keeps its y. An offset of 40 gives x = -40 when on and 40 when
    // off.
    if (engine::RectTransform* rt = stateText->rectTransform())
        rt->SetAnchoredPosition(
            engine::Vec2(on ? -stateTextOffset : stateTextOffset, rt->anchoredPosition().y));
}
